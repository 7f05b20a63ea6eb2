#pragma once
// What the tests of the whole program share: a start from the shipped files
// on an empty data folder, the main window's drink list with the
// current-drink object, an exchange file to import, the price worksheet
// set to raise every price, the drink editor open on a drink, and short
// checks on the program's connection and dialogs.
#include "TestEnv.h"

#include "AppMain.h"
#include "CDrinkFacade.h"
#include "CoolFlexGrid.h"
#include "Database.h"
#include "Dialogs.h"
#include "IDrinkList.h"
#include "frmAddEdit.h"
#include "frmDrinkPrices.h"
#include "frmIngMaint.h"
#include "modZestora.h"
#include "ui_frmAddEdit.h"
#include "ui_frmDrinkPrices.h"

#include <QSqlQuery>
#include <QTest>
#include <memory>
#include <sqlite3.h>

// The program's first start: the data folder empty, what ships is copied
// in and the recipe database opened; no message is left over.
inline void startFromShippedFiles(TestEnv &env)
{
    QVERIFY(env.emptyDataFolder());
    QCOMPARE(zestora::prepareStart(), 0);
    zp::Dialogs::clear();
}

// The main window's list, holding the first three drinks of the open
// database by name, installed with a current-drink object where the dialogs
// look for them.
class ListedDrinks : public IDrinkList {
public:
    int Rows() const override { return static_cast<int>(m_rows.size()); }
    QString TextMatrix(int row, int col) const override
    {
        if (row < 0 || row >= m_rows.size())
            return QString();
        return col == 0 ? QString::number(m_rows[row].first) : col == 1 ? m_rows[row].second : QString();
    }

    void install()
    {
        QSqlQuery q = sqlQuery(QStringLiteral("SELECT ID, Name FROM Drinks ORDER BY Name LIMIT 3"));
        while (q.next())
            m_rows.append({q.value(0).toInt(), q.value(1).toString()});
        QCOMPARE(m_rows.size(), 3);
        modZestora::gDrinkList = this;
        m_facade = std::make_unique<CDrinkFacade>();
        modZestora::gFacade = m_facade.get();
    }
    void uninstall()
    {
        modZestora::gDrinkList = nullptr;
        modZestora::gFacade = nullptr;
    }

private:
    QList<std::pair<qint32, QString>> m_rows;
    std::unique_ptr<CDrinkFacade> m_facade;
};

// An exchange file as another copy of the program writes it, one drink a
// name: each 2 oz (6 cl) of gin, stirred, in glass 2 and the Classic
// category.
inline QByteArray ginDrinksFile(const QList<QByteArray> &names)
{
    QByteArray bytes = "Zestora Drink Exchange File\r\nVersion:  1.1\r\n";
    for (const QByteArray &name : names)
        bytes += "----------\r\nName:     " + name
                 + "\r\nGlass:    2\r\nCategory: Classic\r\nIng:      Gin\r\nMAmount:  6 cl\r\nAmount:   2 oz\r\n"
                   "Measure:  2\r\nRecipe:   Stir.\r\n\r\n";
    return bytes;
}

// The price worksheet, shown, set to raise the current price of every drink
// by ten per cent, with no rounding and no minimum price; Update is left to
// the caller.
inline void raiseTenPercent(frmDrinkPrices &f)
{
    f.Setup(false);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    auto *ui = f.ui();
    QTest::mouseClick(ui->optIncrease, Qt::LeftButton, {}, QPoint(8, ui->optIncrease->height() / 2));
    QVERIFY(ui->optIncrease->isChecked());
    ui->txtIncreasePct->setText(QStringLiteral("10"));
    ui->chkZeroOnly->setChecked(false);
    ui->cmbRounding->setCurrentIndex(0);
    ui->chkForceMinPrice->setChecked(false);
}

// The drink editor on a drink, shown, its name changed to newName; Save is
// left to the caller, with no message recorded yet.
inline std::unique_ptr<frmAddEdit> editDrink(qint32 id, const QString &newName)
{
    auto f = std::make_unique<frmAddEdit>();
    f->Setup(true, false, id);
    f->show();
    if (!QTest::qWaitForWindowExposed(f.get()))
        qWarning("editor not exposed");
    f->ui()->txtName->setText(newName);
    zp::Dialogs::clear();
    return f;
}

// The row of the ingredient window's grid that lists the ingredient, -1
// when none does.
inline int ingredientRow(CoolFlexGrid *grid, qint32 id)
{
    for (int r = 1; r < grid->Rows(); ++r)
        if (grid->TextMatrix(r, frmIngMaint::colID) == QString::number(id))
            return r;
    return -1;
}

// 1 while the program's connection is in no transaction, and so holds no
// lock on the recipe database.
inline int autocommit() { return sqlite3_get_autocommit(Database::sqliteHandle()); }
inline QStringList messages() { return zp::Dialogs::shownTexts(); }
inline void click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton); }
