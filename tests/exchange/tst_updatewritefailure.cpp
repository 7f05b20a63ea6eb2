// An online picture update on a disk that stops taking bytes (a file-size
// limit, SIGXFSZ ignored): the download or the rewrite of Zestora.zsi fails
// part of the way, also in the archive's last bytes, and the update dialog
// says so in the system's words. Zestora.zsi stays as it was, the update
// stays to be done, and no success is reported.
#include "FileHelpers.h"
#include "TestEnv.h"

#include "CLocalConfig.h"
#include "Database.h"
#include "Dialogs.h"
#include "ExchangeCommon.h"
#include "ExchangeTestSupport.h"
#include "PictureArchives.h"
#include "ZipArchive.h"
#include "frmWebImport.h"
#include "ui_frmWebImport.h"

#include <QRandomGenerator>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>

using zp::Dialogs;
using namespace Qt::StringLiterals;

using namespace testfiles;

class tst_updatewritefailure : public QObject {
    Q_OBJECT
    TestEnv env;
    std::unique_ptr<LocalHttpServer> server;
    QByteArray m_download;     // the update's picture archive
    qint64 m_newArchive = 0;   // the size Zestora.zsi grows to with its picture

    static QString shippedArchive() { return QStringLiteral(ZESTORA_TEST_SHARE_DIR "/Zestora.zsi"); }

private slots:
    void initTestCase()
    {
        // The update, and (on a copy) how large Zestora.zsi comes out with
        // its picture, so that the limits below fall where they are meant to.
        const QString update = env.tempPath(u"update.zip"_s);
        QCOMPARE(ArchiveFile::add(update, {{u"pics/000001.jpg"_s, noise(30000, 4)}}, ImageArchive::password()),
                 zp::ZipArchive::Status::Ok);
        m_download = readBytes(update);
        const QString probe = env.tempPath(u"probe.zsi"_s);
        writeBytes(probe, readBytes(shippedArchive()));
        QCOMPARE(ArchiveFile::add(probe, {{u"000001.jpg"_s, noise(30000, 4)}}, ImageArchive::password()),
                 zp::ZipArchive::Status::Ok);
        m_newArchive = QFileInfo(probe).size();
        QVERIFY(m_newArchive > m_download.size() + 1000);
    }

    void init()
    {
        server = std::make_unique<LocalHttpServer>();
        env.clearSettings();
        CLocalConfig().Save(u"Settings"_s, QString::fromLatin1(Exchange::kUpdateTimeoutKey), u"5"_s);
        QVERIFY(env.emptyDataFolder());
        env.openWith(exchangeFixtureSql());
        Dialogs::clear();
    }
    void cleanup() { server.reset(); }

    void aRefusedWriteIsReportedAndChangesNothing_data()
    {
        QTest::addColumn<QString>("cut"); // where the limit falls
        QTest::newRow("in the download") << u"download"_s;
        QTest::newRow("in the new picture") << u"picture"_s;
        QTest::newRow("in the archive's end record") << u"end"_s;
        QTest::newRow("at the archive's last byte") << u"last"_s;
    }
    void aRefusedWriteIsReportedAndChangesNothing()
    {
        QFETCH(QString, cut);
        const QByteArray old = readBytes(shippedArchive());
        writeBytes(ImageArchive::path(), old);
        server->route(u"/ZDX/pics.zip"_s, m_download);
        sqlExec(u"INSERT INTO Updates (Name, Description, Recipes, Date, URL, Status) "
                "VALUES ('Pictures', '', 0, '2005-01-01', ?, 'Available')"_s,
                {server->url(u"/ZDX/pics.zip"_s)});
        frmWebImport dlg;
        dlg.show();
        CoolFlexGrid *grid = dlg.ui()->fgUpdates;
        const QRect box = grid->visualRect(grid->model()->index(0, frmWebImport::colSelect));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, box.center());
        QCOMPARE(grid->TextMatrix(1, frmWebImport::colSelect), u"C"_s);

        const qint64 limit = cut == u"download"_s  ? m_download.size() / 2
                             : cut == u"picture"_s ? m_download.size() + 1000
                             : cut == u"end"_s     ? m_newArchive - 10
                                                   : m_newArchive - 1;
        {
            FileSizeLimit cap(limit);
            QVERIFY(cap.ok());
            QTest::mouseClick(dlg.ui()->cmdImport, Qt::LeftButton);
        }
        const QString tooLarge = QString::fromLocal8Bit(std::strerror(EFBIG));
        const QString download = QDir(Exchange::downloadFolder()).filePath(u"pics.zip"_s);
        const QString expected =
            cut == u"download"_s
                ? u"The update file "_s + download + u" could not be written.\r\n"_s + tooLarge
                : u"There was an error importing the drink image update file.\r\n5 - "_s + ImageArchive::path()
                      + u": "_s + tooLarge;
        QCOMPARE(Dialogs::shownTexts(), QStringList{expected});
        QVERIFY(readBytes(ImageArchive::path()) == old);
        // No temporary file is left beside the archive or the download.
        QCOMPARE(QDir(env.dataDir()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 (QStringList{u"Zestora.zsi"_s, u"drinks.db"_s}));
        QCOMPARE(QDir(Exchange::downloadFolder()).entryList(QDir::Files | QDir::Hidden),
                 cut == u"download"_s ? QStringList() : QStringList{u"pics.zip"_s});
        QCOMPARE(sqlScalar(u"SELECT Status FROM Updates WHERE Name = 'Pictures'"_s).toString(), u"Available"_s);
        QVERIFY(sqlScalar(u"SELECT ImageFilePath FROM Drinks WHERE ID = 1"_s).isNull());
    }
};

QTEST_MAIN(tst_updatewritefailure)
#include "tst_updatewritefailure.moc"
