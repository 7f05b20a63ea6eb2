// A data folder whose page file, glass pictures and map file are symbolic
// links to files elsewhere: the program, with its real main window and
// dialogs, shows drinks and rebuilds the map file without ever writing
// through one of them.
#include "GuiTestHelpers.h"
#include "TestEnv.h"

#include "AppMain.h"
#include "DataFolder.h"
#include "Dialogs.h"
#include "RegisterDialogs.h"
#include "frmDXExport.h"
#include "frmMain.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class tst_datafolderlinks : public QObject {
    Q_OBJECT
    TestEnv env;

private slots:
    void linksInTheDataFolderAreNeverWrittenThrough()
    {
        QCOMPARE(zestora::prepareStart(), 0);
        zestora::registerDialogs();

        // Four files elsewhere, each with bytes of its own, and a link to
        // each at the name the program writes in the data folder.
        const QString elsewhere = env.tempPath(u"elsewhere"_s);
        QVERIFY(QDir().mkpath(elsewhere));
        const QStringList names{u"zestora.zsk"_s, u"glassa.bmp"_s, u"glassb.bmp"_s, u"Zestora.map"_s};
        QHash<QString, QByteArray> before;
        for (const QString &name : names) {
            const QString target = QDir(elsewhere).filePath(name + u".keep"_s);
            QFile f(target);
            QVERIFY(f.open(QIODevice::WriteOnly));
            const QByteArray bytes = "must stay as it is: " + name.toUtf8() + "\n";
            f.write(bytes);
            f.close();
            before.insert(target, QCryptographicHash::hash(bytes, QCryptographicHash::Sha256));
            QVERIFY(QFile::link(target, DataFolder::file(name)));
        }

        frmMain w;
        QVERIFY(w.Form_Load());
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto *grid = w.findChild<QTableView *>(u"gridDrinkNames"_s);
        QVERIFY(grid);
        // Several drinks in turn: each page writes the page file and one of
        // the two glass pictures (they take turns, and the one not in use
        // is removed), each a plain file of the data folder.
        QList<qint32> shown;
        QSet<QString> glassesUsed;
        for (int i = 0; i < 5; ++i) {
            if (i > 0)
                QTest::keyClick(grid, Qt::Key_Down);
            shown << w.shownDrinkID();
            const QFileInfo pageFile(DataFolder::file(u"zestora.zsk"_s));
            QVERIFY(pageFile.isFile() && !pageFile.isSymLink());
            const QByteArray page = readAll(pageFile.filePath());
            QVERIFY(page.endsWith("\r\n"));
            const QString glass = page.contains("glassa.bmp") ? u"glassa.bmp"_s : u"glassb.bmp"_s;
            QVERIFY(page.contains(glass.toUtf8()));
            const QFileInfo glassFile(DataFolder::file(glass));
            QVERIFY2(glassFile.isFile() && !glassFile.isSymLink(), qPrintable(glass));
            QVERIFY(readAll(glassFile.filePath()).startsWith("BM"));
            glassesUsed << glass;
        }
        QCOMPARE(QSet<qint32>(shown.begin(), shown.end()).size(), 5);
        QCOMPARE(glassesUsed.size(), 2);

        // Drink Export, opened from the main window, rebuilds the map file.
        whenShown<frmDXExport>([](frmDXExport *d) {
            zp::Dialogs::pushAnswer(zp::Answer::Yes);
            QTest::mouseClick(d->findChild<QPushButton *>(u"cmdMapFile"_s), Qt::LeftButton);
            QTest::mouseClick(d->findChild<QPushButton *>(u"cmdCancel"_s), Qt::LeftButton);
        });
        w.DoCommand(2);
        QCOMPARE(zp::Dialogs::shownTexts().last(), u"New MAP file created successfully."_s);

        for (auto it = before.cbegin(); it != before.cend(); ++it)
            QVERIFY2(QCryptographicHash::hash(readAll(it.key()), QCryptographicHash::Sha256) == it.value(),
                     qPrintable(it.key()));
        QCOMPARE(QDir(elsewhere).entryList(QDir::Files | QDir::Hidden).size(), 4);
        for (const QString &name : {u"zestora.zsk"_s, u"Zestora.map"_s}) {
            const QFileInfo fi(DataFolder::file(name));
            QVERIFY2(fi.isFile() && !fi.isSymLink(), qPrintable(name));
        }
        // The map file is the program's: a line for every drink.
        const QByteArray map = readAll(DataFolder::file(u"Zestora.map"_s));
        QCOMPARE(map.count("\r\n"), countRows(u"SELECT count(*) FROM Drinks"_s));
        QVERIFY(map.contains(';' + QByteArray::number(shown.last()) + ";\r\n"));
        // No temporary file is left in the data folder.
        for (const QString &n : QDir(env.dataDir()).entryList(QDir::Files | QDir::Hidden))
            QVERIFY2(!n.startsWith(QLatin1Char('.')), qPrintable(n));
    }
};

QTEST_MAIN(tst_datafolderlinks)
#include "tst_datafolderlinks.moc"
