// The program's own wiring: the dialogs registered as the program registers
// them, opened from the main window on the shipped database by every dialog
// command, by their form names and by the Ctrl keys. Each dialog is checked
// for its form, its caption and what it was given, then left with Cancel;
// afterwards every table and the settings file are as they were.
#include "GuiTestHelpers.h"
#include "TestEnv.h"

#include "AppMain.h"
#include "CDrinkFacade.h"
#include "CoolFlexGrid.h"
#include "DataFolder.h"
#include "Database.h"
#include "DialogRegistry.h"
#include "Dialogs.h"
#include "Documents.h"
#include "RegisterDialogs.h"
#include "frmAddEdit.h"
#include "frmDXExport.h"
#include "frmMain.h"
#include "modZestora.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A hash per table over its rows, each row written with SQL's quote(), so
// that 1, 1.0 and '1' differ; the rows sorted, so that their order on disk
// does not count.
QStringList tableChecksums()
{
    QStringList out;
    for (const QString &table : column(u"SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"_s)) {
        const QStringList cols = column(u"SELECT name FROM pragma_table_info(?) ORDER BY cid"_s, {table});
        QStringList quoted;
        for (const QString &c : cols)
            quoted << u"quote(\"%1\")"_s.arg(c);
        QStringList rows = column(u"SELECT %1 FROM \"%2\""_s.arg(quoted.join(u" || '|' || "_s), table));
        rows.sort();
        out << table + u": "_s
                   + QString::fromLatin1(
                       QCryptographicHash::hash(rows.join(u'\n').toUtf8(), QCryptographicHash::Sha256).toHex());
    }
    return out;
}

// Every file of the settings folder with a hash of its bytes.
QStringList settingsFiles(const QString &dir)
{
    QStringList out;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(path));
        out << QDir(dir).relativeFilePath(path) + u" "_s
                   + QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex());
    }
    out.sort();
    return out;
}

template <class W> W *named(QWidget *w, const char *name)
{
    W *c = w->findChild<W *>(QString::fromLatin1(name));
    if (!c)
        qFatal("%s has no %s", w->metaObject()->className(), name);
    return c;
}

// What a dialog was given, read off its controls: the drink the editor
// holds, the export's kind, the drinks a list dialog took, the search mode's
// input, the similar-drinks rows, the price worksheet's mode.
QString describe(QWidget *d)
{
    const QString cls = QString::fromLatin1(d->metaObject()->className());
    if (auto *e = qobject_cast<frmAddEdit *>(d))
        return u"name=%1 id=%2 lines=%3"_s.arg(named<QLineEdit>(e, "txtName")->text())
            .arg(e->drinkID())
            .arg(named<CoolFlexGrid>(e, "cfIng")->Rows() - 1);
    if (auto *x = qobject_cast<frmDXExport *>(d))
        return u"kind=%1 drinks=%2"_s.arg(x->Kind()).arg(named<QListWidget>(x, "lstDrinks")->count());
    if (cls == "frmPrint"_L1)
        return u"drinks=%1"_s.arg(named<QListWidget>(d, "lstDrinks")->count());
    if (cls == "frmShopList"_L1)
        return u"drinks=%1"_s.arg(named<QListWidget>(d, "SourceList")->count());
    if (cls == "frmSearch"_L1) {
        auto *list = named<QComboBox>(d, "cmbSearch");
        return list->isHidden() ? u"text"_s : u"list of %1"_s.arg(list->count());
    }
    if (cls == "frmAdvSearch"_L1) {
        QStringList values;
        for (const char *n : {"txtVal1", "txtVal2", "txtVal3", "txtVal4", "txtVal5"})
            values << named<QLineEdit>(d, n)->text();
        return values.join(u'|');
    }
    if (cls == "frmDrinkPrices"_L1)
        return named<QWidget>(d, "cmdUpdate")->isHidden() ? u"rules only"_s : u"with update"_s;
    if (cls == "frmIngMaint"_L1)
        return u"ingredients=%1"_s.arg(named<CoolFlexGrid>(d, "cfIng")->Rows() - 1);
    if (cls == "frmConvToCat"_L1)
        return u"categories=%1"_s.arg(named<QListWidget>(d, "lstCats")->count());
    if (cls == "frmDrinkCats"_L1)
        return u"categories=%1"_s.arg(named<QListWidget>(d, "lstTypes")->count());
    if (cls == "frmIngTypes"_L1)
        return u"types=%1"_s.arg(named<QTreeWidget>(d, "tvIngTypes")->topLevelItemCount());
    return QString();
}

// Leaves a dialog by the named button, or by its window's close box.
void leave(QWidget *d, const QString &button)
{
    if (button.isEmpty()) {
        d->close();
        return;
    }
    auto *b = d->findChild<QAbstractButton *>(button);
    if (!b)
        qFatal("%s has no %s", d->metaObject()->className(), qPrintable(button));
    QTest::mouseClick(b, Qt::LeftButton);
}

struct Seen {
    int count = 0;
    QString form;
    QString caption;
    QString detail;
    bool modal = false;
};

// The button that leaves each dialog without acting.
QString cancelOf(const QString &form)
{
    static const QHash<QString, QString> buttons{
        {u"frmSearch"_s, u"Cancel"_s},      {u"frmOptions"_s, u"Cancel"_s}, {u"frmShopList"_s, u"Done"_s},
        {u"frmAboutBox"_s, u"Done"_s},      {u"frmDrinkCats"_s, u"cmdClose"_s},
        {u"frmMetricConvert"_s, QString()}, // only OK: its close box
    };
    return buttons.value(form, u"cmdCancel"_s);
}

} // namespace

class tst_wiring : public QObject {
    Q_OBJECT
    TestEnv env;
    std::unique_ptr<frmMain> w;
    qint32 m_drink = 0;       // the list's current drink
    QString m_prefix;         // typed into the quick search box
    qint32 m_otherDrink = 0;  // a drink that is not current

    QTableView *grid() const { return named<QTableView>(w.get(), "gridDrinkNames"); }
    qint32 currentListDrink() const
    {
        const QModelIndex i = grid()->currentIndex();
        return i.sibling(i.row(), 0).data().toInt();
    }
    QString nameOf(qint32 id) const { return column(u"SELECT Name FROM Drinks WHERE ID = ?"_s, {id}).value(0); }
    int linesOf(qint32 id) const
    {
        return countRows(u"SELECT count(*) FROM DrinkRel r JOIN Ingredients i ON i.ID = r.IngID WHERE r.DrinkID = ?"_s,
                         {id});
    }
    int listedDrinks() const
    {
        return countRows(u"SELECT count(*) FROM Drinks WHERE Name LIKE ? || '%'"_s, {m_prefix});
    }

    // Runs the action with a watcher that records the first dialog shown
    // and leaves it without acting (or hands it to onShown); then checks
    // that nothing was written and that no dialog is left behind.
    Seen openAndCancel(const std::function<void()> &action,
                       const std::function<void(QWidget *)> &onShown = nullptr)
    {
        const QStringList tablesBefore = tableChecksums();
        const QStringList settingsBefore = settingsFiles(env.configDir());
        Seen seen;
        QPointer<QTimer> watcher = whenModal([&seen, onShown](QWidget *d) {
            ++seen.count;
            seen.form = QString::fromLatin1(d->metaObject()->className());
            seen.caption = d->windowTitle();
            seen.detail = describe(d);
            seen.modal = d->isModal();
            if (onShown)
                onShown(d);
            else
                leave(d, cancelOf(seen.form));
        });
        action();
        delete watcher.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        [&] {
            QCOMPARE(tableChecksums(), tablesBefore);
            QCOMPARE(settingsFiles(env.configDir()), settingsBefore);
            for (QWidget *t : QApplication::topLevelWidgets())
                QVERIFY2(!qobject_cast<QDialog *>(t), t->metaObject()->className());
            QVERIFY(!QApplication::activeModalWidget());
        }();
        return seen;
    }

    // The main window as it was before each case.
    void checkWindowUnchanged()
    {
        QCOMPARE(modZestora::gView, 6);
        QVERIFY(!w->searchActive());
        QCOMPARE(grid()->model()->rowCount(), listedDrinks());
        QCOMPARE(currentListDrink(), m_drink);
        QCOMPARE(w->shownDrinkID(), m_drink);
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(zestora::prepareStart(), 0);
        zestora::registerDialogs();
        // A drink with categories and more ingredient lines than similar
        // drinks take, whose initial is shared by the most other drinks, so
        // that the quick search below leaves several drinks listed.
        m_drink = column(u"SELECT d.ID FROM Drinks d WHERE EXISTS (SELECT 1 FROM DrinkTypeRel t WHERE t.DrinkID = d.ID) "
                         "AND (SELECT count(*) FROM DrinkRel r WHERE r.DrinkID = d.ID) > 5 "
                         "ORDER BY (SELECT count(*) FROM Drinks o WHERE substr(o.Name, 1, 1) = substr(d.Name, 1, 1)) DESC, "
                         "d.Name LIMIT 1"_s)
                      .value(0)
                      .toInt();
        QVERIFY(linesOf(m_drink) > 5);
        m_prefix = nameOf(m_drink).left(1);
        m_otherDrink = column(u"SELECT ID FROM Drinks WHERE ID <> ? AND Name NOT LIKE ? || '%' ORDER BY Name LIMIT 1"_s,
                              {m_drink, m_prefix})
                           .value(0)
                           .toInt();
        // Three marked drinks to print.
        TestEnv::runScript(DataFolder::file(QLatin1String(DataFolder::kDatabaseFile)),
                           u"UPDATE Drinks SET Marked = 1 WHERE ID IN (SELECT ID FROM Drinks ORDER BY ID DESC LIMIT 3);"_s);

        w = std::make_unique<frmMain>();
        QVERIFY(w->Form_Load());
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // The list narrowed by the quick search, on a drink other than the
        // first: dialogs that take the list or the current drink must take
        // these, not all drinks or the first.
        QTest::keyClicks(named<QLineEdit>(w.get(), "txtQuickSearch"), m_prefix);
        QTRY_COMPARE(grid()->model()->rowCount(), listedDrinks());
        QVERIFY(listedDrinks() > 2 && listedDrinks() < countRows(u"SELECT count(*) FROM Drinks"_s));
        for (int r = 0; r < grid()->model()->rowCount(); ++r)
            if (grid()->model()->index(r, 0).data().toInt() == m_drink)
                grid()->setCurrentIndex(grid()->model()->index(r, 1));
        QVERIFY(grid()->currentIndex().row() > 0);
        checkWindowUnchanged();
    }
    void cleanupTestCase() { w.reset(); }

    void init()
    {
        zp::Dialogs::clear();
        // Printing and export leave the current-drink object on the last
        // drink they read: what the list shows decides, not that object.
        modZestora::gFacade->currentDrinkID(m_otherDrink);
    }
    void cleanup()
    {
        if (!QTest::currentTestFailed())
            checkWindowUnchanged();
    }

    void dialogCommandOpensItsForm_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("detail");

        const QString name = nameOf(m_drink);
        const int lines = linesOf(m_drink);
        const QString list = u"drinks=%1"_s.arg(listedDrinks());
        const QString categories = u"categories=%1"_s.arg(countRows(u"SELECT count(*) FROM DrinkTypes"_s));
        QStringList similar = column(u"SELECT i.Ingredient FROM DrinkRel r JOIN Ingredients i ON i.ID = r.IngID "
                                     "WHERE r.DrinkID = ? ORDER BY r.seq LIMIT 5"_s,
                                     {m_drink});
        const auto row = [](int c, const char *form, const QString &caption, const QString &detail) {
            QTest::addRow("%d %s", c, form) << c << QString::fromLatin1(form) << caption << detail;
        };
        row(1, "frmDXImport", u"Import Drink Exchange File"_s, QString());
        row(2, "frmDXExport", u"Export Drink Exchange File"_s, u"kind=1 "_s + list);
        row(3, "frmDXExport", u"Export Maitre'D Drink Recipe File"_s, u"kind=2 "_s + list);
        row(8, "frmDXExport", u"Export Drinks in an XML File"_s, u"kind=3 "_s + list);
        row(4, "frmPrint", u"Print"_s, list);
        row(5, "frmPrint", u"Print"_s, u"drinks=3"_s);
        row(7, "frmWebImport", u"Check for Updates Online"_s, QString());
        row(101, "frmAddEdit", u"Add"_s, u"name= id=0 lines=0"_s);
        row(102, "frmAddEdit", u"Edit"_s, u"name=%1 id=%2 lines=%3"_s.arg(name).arg(m_drink).arg(lines));
        row(103, "frmAddEdit", u"Edit"_s, u"name=%1 id=-1 lines=%2"_s.arg(name).arg(lines));
        row(301, "frmSearch", u"Search by Name"_s, u"text"_s);
        row(302, "frmSearch", u"Search by Ingredient"_s, u"text"_s);
        row(303, "frmSearch", u"Search by Recipe"_s, u"text"_s);
        row(304, "frmSearch", u"Search by Glassware"_s,
            u"list of %1"_s.arg(countRows(u"SELECT count(*) FROM Glassware"_s)));
        row(305, "frmSearch", u"Search by Category"_s,
            u"list of %1"_s.arg(countRows(u"SELECT count(*) FROM DrinkTypes"_s)));
        row(306, "frmAdvSearch", u"Advanced Search"_s, u"||||"_s);
        row(307, "frmAdvSearch", u"Advanced Search"_s, similar.join(u'|'));
        row(404, "frmConvToCat", u"Convert to Category"_s, categories);
        row(501, "frmLiquorCab", u"Liquor Cabinet"_s, QString());
        row(502, "frmShopList", u"Make a Shopping List for Selected Drinks"_s, list);
        row(503, "frmIngMaint", u"Edit Ingredients"_s,
            u"ingredients=%1"_s.arg(countRows(u"SELECT count(*) FROM Ingredients"_s)));
        row(504, "frmIngTypes", u"Edit Ingredient Types"_s,
            u"types=%1"_s.arg(countRows(u"SELECT count(*) FROM IngTypes"_s)));
        row(505, "frmDrinkPrices", u"Drink Price Worksheet"_s, u"with update"_s);
        row(506, "frmDrinkCats", u"Edit Drink Categories"_s, categories);
        row(507, "frmMetricConvert", u"English / Metric Conversion Utility and Reference"_s, QString());
        row(508, "frmOptions", u"Options"_s, QString());
        row(509, "frmColorScheme", u"Color Scheme"_s, QString());
        row(510, "frmTemplates", u"Templates"_s, QString());
        row(605, "frmAboutBox", u"About Zestora for Windows"_s, QString());
    }
    void dialogCommandOpensItsForm()
    {
        QFETCH(int, command);
        QFETCH(QString, form);
        QFETCH(QString, caption);
        QFETCH(QString, detail);
        const Seen seen = openAndCancel([&] { w->DoCommand(qint16(command)); });
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(seen.count, 1);
        QCOMPARE(seen.form, form);
        QCOMPARE(seen.caption, caption);
        QCOMPARE(seen.detail, detail);
        QVERIFY(seen.modal);
        QCOMPARE(zp::Dialogs::shownTexts(), QStringList());
    }

    // Dialogs opened by their form names, as other dialogs open them: the
    // values given decide, not the main window's current drink.
    void namedDialogOpensItsForm_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariantList>("args");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<bool>("result");

        const QString other = u"name=%1 id=%2 lines=%3"_s.arg(nameOf(m_otherDrink)).arg(m_otherDrink).arg(linesOf(m_otherDrink));
        const QString categories = u"categories=%1"_s.arg(countRows(u"SELECT count(*) FROM DrinkTypes"_s));
        const auto row = [](const char *tag, const QString &name, const QVariantList &args, const char *form,
                            const QString &caption, const QString &detail, bool result) {
            QTest::newRow(tag) << name << args << QString::fromLatin1(form) << caption << detail << result;
        };
        row("editor, edit", u"frmAddEdit"_s, {true, false, m_otherDrink}, "frmAddEdit", u"Edit"_s, other, true);
        row("editor, add", u"frmAddEdit"_s, {false, false, 0}, "frmAddEdit", u"Add"_s, u"name= id=0 lines=0"_s, true);
        row("convert to category", u"frmConvToCat"_s, {}, "frmConvToCat", u"Convert to Category"_s, categories, true);
        row("drink categories", u"frmDrinkCats"_s, {}, "frmDrinkCats", u"Edit Drink Categories"_s, categories, true);
        row("import", u"frmDXImport"_s, {}, "frmDXImport", u"Import Drink Exchange File"_s, QString(), true);
        row("export", u"frmDXExport"_s, {2}, "frmDXExport", u"Export Maitre'D Drink Recipe File"_s,
            u"kind=2 drinks=%1"_s.arg(listedDrinks()), true);
        row("updates", u"frmWebImport"_s, {}, "frmWebImport", u"Check for Updates Online"_s, QString(), true);
        row("ingredients", u"frmIngMaint"_s, {}, "frmIngMaint", u"Edit Ingredients"_s,
            u"ingredients=%1"_s.arg(countRows(u"SELECT count(*) FROM Ingredients"_s)), true);
        row("ingredient types", u"frmIngTypes"_s, {}, "frmIngTypes", u"Edit Ingredient Types"_s,
            u"types=%1"_s.arg(countRows(u"SELECT count(*) FROM IngTypes"_s)), true);
        row("pricing rules", u"frmDrinkPrices"_s, {true}, "frmDrinkPrices", u"Drink Price Worksheet"_s,
            u"rules only"_s, true);
        row("unit conversions", u"frmMetricConvert"_s, {}, "frmMetricConvert",
            u"English / Metric Conversion Utility and Reference"_s, QString(), true);
        row("print marked", u"frmPrint"_s, {true}, "frmPrint", u"Print"_s, u"drinks=3"_s, true);
        row("shopping list", u"frmShopList"_s, {}, "frmShopList", u"Make a Shopping List for Selected Drinks"_s,
            u"drinks=%1"_s.arg(listedDrinks()), true);
        row("search", u"RunSearch"_s, {305}, "frmSearch", u"Search by Category"_s,
            u"list of %1"_s.arg(countRows(u"SELECT count(*) FROM DrinkTypes"_s)), false);
        row("liquor cabinet", u"frmLiquorCab"_s, {}, "frmLiquorCab", u"Liquor Cabinet"_s, QString(), false);
    }
    void namedDialogOpensItsForm()
    {
        QFETCH(QString, name);
        QFETCH(QVariantList, args);
        QFETCH(QString, form);
        QFETCH(QString, caption);
        QFETCH(QString, detail);
        QFETCH(bool, result);
        std::optional<bool> returned;
        const Seen seen = openAndCancel([&] {
            returned = DialogRegistry::runDialog(name, DialogRequest{w.get(), m_drink, args});
        });
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(seen.count, 1);
        QCOMPARE(seen.form, form);
        QCOMPARE(seen.caption, caption);
        QCOMPARE(seen.detail, detail);
        QVERIFY(returned.has_value());
        QCOMPARE(*returned, result);
    }

    // Ingredient maintenance from the editor's "Edit Ingredients..." and
    // from the price worksheet, the worksheet itself from the editor's
    // "Price Settings", each left with Cancel.
    void ingredientMaintenanceFromOtherDialogs_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<QStringList>("expected");
        const QString editor = u"frmAddEdit | Edit | name=%1 id=%2 lines=%3"_s.arg(nameOf(m_drink)).arg(m_drink).arg(linesOf(m_drink));
        const QString maint = u"frmIngMaint | Edit Ingredients | ingredients=%1"_s.arg(countRows(u"SELECT count(*) FROM Ingredients"_s));
        QTest::newRow("editor") << 102 << QStringList{u"cmdEditIng"_s} << QStringList{editor, maint};
        QTest::newRow("editor's price settings")
            << 102 << QStringList{u"cmdPriceSettings"_s, u"cmdIng"_s}
            << QStringList{editor, u"frmDrinkPrices | Drink Price Worksheet | rules only"_s, maint};
        QTest::newRow("price worksheet") << 505 << QStringList{u"cmdIng"_s}
                                         << QStringList{u"frmDrinkPrices | Drink Price Worksheet | with update"_s, maint};
    }
    void ingredientMaintenanceFromOtherDialogs()
    {
        QFETCH(int, command);
        QFETCH(QStringList, path);
        QFETCH(QStringList, expected);
        QStringList seen;
        // Each dialog of the path presses its button, which opens the next
        // one modally; once that one is left, this one is left too, and
        // must have stayed open until then.
        std::function<void(QWidget *, int)> step = [&](QWidget *d, int depth) {
            const QString form = QString::fromLatin1(d->metaObject()->className());
            seen << QStringList{form, d->windowTitle(), describe(d)}.join(u" | "_s);
            if (depth < path.size()) {
                QPointer<QTimer> next = whenModal([&, depth](QWidget *n) { step(n, depth + 1); });
                leave(d, path[depth]);
                delete next.data();
                if (!d->isVisible())
                    seen << u"%1 closed by %2"_s.arg(form, path[depth]);
            }
            leave(d, cancelOf(form));
        };
        openAndCancel([&] { w->DoCommand(qint16(command)); }, [&](QWidget *d) { step(d, 0); });
        QCOMPARE(seen, expected);
    }

    // The keys of the main window open what they name, whichever control
    // has the focus; F1 asks for the help file without launching anything.
    void keysOpenTheirDialogs_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("detail");
        QTest::newRow("Ctrl+P") << int(Qt::Key_P) << u"frmPrint"_s << u"Print"_s
                                << u"drinks=%1"_s.arg(listedDrinks());
        QTest::newRow("Ctrl+A") << int(Qt::Key_A) << u"frmAddEdit"_s << u"Add"_s << u"name= id=0 lines=0"_s;
        QTest::newRow("Ctrl+E") << int(Qt::Key_E) << u"frmAddEdit"_s << u"Edit"_s
                                << u"name=%1 id=%2 lines=%3"_s.arg(nameOf(m_drink)).arg(m_drink).arg(linesOf(m_drink));
        QTest::newRow("Ctrl+S") << int(Qt::Key_S) << u"frmAdvSearch"_s << u"Advanced Search"_s << u"||||"_s;
    }
    void keysOpenTheirDialogs()
    {
        QFETCH(int, key);
        QFETCH(QString, form);
        QFETCH(QString, caption);
        QFETCH(QString, detail);
        grid()->setFocus();
        const Seen seen = openAndCancel([&] { QTest::keyClick(grid(), Qt::Key(key), Qt::ControlModifier); });
        QCOMPARE(seen.count, 1);
        QCOMPARE(seen.form, form);
        QCOMPARE(seen.caption, caption);
        QCOMPARE(seen.detail, detail);
    }

    void f1OpensTheHelpFile()
    {
        const QString help = DataFolder::file(u"Help/index.html"_s);
        QVERIFY(QFile::exists(help));
        QVERIFY(zp::lastOpenedDocument() != help);
        grid()->setFocus();
        const Seen seen = openAndCancel([&] { QTest::keyClick(grid(), Qt::Key_F1); });
        QCOMPARE(seen.count, 0);
        QCOMPARE(zp::lastOpenedDocument(), help);
        QCOMPARE(zp::Dialogs::shownTexts(), QStringList());
    }
};

QTEST_MAIN(tst_wiring)
#include "tst_wiring.moc"
