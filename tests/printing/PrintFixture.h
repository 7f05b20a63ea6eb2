#pragma once
// What the printing tests share: a stand-in for the main window's drink
// list, the current-drink object over the test database, the test printer's
// PDF and a way to answer a modal dialog from inside its event loop.
#include "CDrinkFacade.h"
#include "IDrinkList.h"
#include "Printer.h"
#include "modZestora.h"

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

// The main window's list: given rows, or n generated rows "id / Drink nnnnn".
class FakeDrinkList : public IDrinkList {
public:
    QList<std::pair<QString, QString>> rows; // id text, name
    int generated = 0;

    int Rows() const override { return generated > 0 ? generated : static_cast<int>(rows.size()); }
    QString TextMatrix(int row, int col) const override
    {
        if (row < 0 || row >= Rows())
            return QString();
        if (generated > 0)
            return col == 0 ? QString::number(row + 1) : QStringLiteral("Drink %1").arg(row + 1, 5, 10, QLatin1Char('0'));
        return col == 0 ? rows.at(row).first : col == 1 ? rows.at(row).second : QString();
    }
};

// Installs the list and a current-drink object (after the database is
// open) for the length of a test.
class PrintWorld {
public:
    FakeDrinkList list;

    void attach()
    {
        modZestora::gDrinkList = &list;
        m_facade = std::make_unique<CDrinkFacade>();
        modZestora::gFacade = m_facade.get();
    }
    ~PrintWorld()
    {
        modZestora::gDrinkList = nullptr;
        modZestora::gFacade = nullptr;
    }
    CDrinkFacade &facade() { return *m_facade; }

private:
    std::unique_ptr<CDrinkFacade> m_facade;
};

// Pages of a PDF as the test printer wrote it; -1 when there is no file.
inline int pdfPageCount(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QString text = QString::fromLatin1(f.readAll());
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![A-Za-z])"));
    return static_cast<int>(text.count(page));
}

// Runs action once the next modal dialog is up (the action closes it).
inline void whenModal(const std::function<void(QWidget *)> &action)
{
    QTimer::singleShot(0, [action] {
        if (QWidget *w = QApplication::activeModalWidget())
            action(w);
    });
}

// SQL for n drinks "Drink 00001".., IDs from 1, marked when asked.
inline QString generatedDrinksSql(int n, bool marked)
{
    return QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < %1) "
                          "INSERT INTO Drinks (ID, Name, Marked) SELECT x, printf('Drink %05d', x), %2 FROM c;")
        .arg(n)
        .arg(marked ? 1 : 0);
}
