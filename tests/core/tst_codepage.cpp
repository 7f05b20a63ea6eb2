// The one reader and writer of text files in the old 8-bit code page, and
// the cleaning of text on its way into the database.
#include "CodePage.h"
#include "TextUtil.h"

#include <QRandomGenerator>
#include <QTest>

class tst_codepage : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs bytes read from a file with the text they must give: valid UTF-8, with or
    // without a byte order mark, is read as UTF-8, and anything else is read byte by byte in the
    // 8-bit code page.
    void decodes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("apostrophe") << QByteArray("Bee\x92s Knees") << QString::fromUtf8("Bee’s Knees");
        QTest::newRow("euro") << QByteArray("\x80 5") << QString::fromUtf8("€ 5");
        QTest::newRow("e acute") << QByteArray("Caf\xe9") << QString::fromUtf8("Café");
        QTest::newRow("utf-8") << QByteArray("Caf\xc3\xa9") << QString::fromUtf8("Café");
        QTest::newRow("utf-8 with bom") << QByteArray("\xef\xbb\xbfS\xc3\xbc\xc3\x9f") << QString::fromUtf8("Süß");
        QTest::newRow("quotes, dashes, ellipsis") << QByteArray("\x93Hi\x94 \x96 \x97 \x85 \x91x\x92")
                                                  << QString::fromUtf8("“Hi” – — … ‘x’");
        QTest::newRow("the rest of the table")
            << QByteArray("\x82\x83\x84\x86\x87\x88\x89\x8a\x8b\x8c\x8e\x95\x98\x99\x9a\x9b\x9c\x9e\x9f")
            << QString::fromUtf8("‚ƒ„†‡ˆ‰Š‹ŒŽ•˜™š›œžŸ");
        // Bytes the code page leaves undefined are kept as the code points with the same number
        // rather than dropped.
        QTest::newRow("undefined bytes kept") << QByteArray("a\x81\x8d\x8f\x90\x9dz")
                                              << QString::fromUtf8("a\u0081\u008d\u008f\u0090\u009dz");
        QTest::newRow("latin-1 half") << QByteArray("\xbd oz Pi\xf1" "a") << QString::fromUtf8("½ oz Piña");
        // A UTF-8 sequence cut off at the end makes the whole text count as 8-bit, so its last
        // byte reads as a single letter.
        QTest::newRow("cut utf-8 is not utf-8") << QByteArray("ab\xc3") << QString::fromUtf8("abÃ");
        // A byte order mark followed by bytes that are not valid UTF-8 is read as 8-bit, and the
        // mark's own three bytes become three letters.
        QTest::newRow("bom then 8-bit") << QByteArray("\xef\xbb\xbf\xe9") << QString::fromUtf8("ï»¿é");
        QTest::newRow("empty") << QByteArray() << QString();
    }
    void decodes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(CodePage::decode(bytes), text);
    }

    void encodes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        // Text that fits the code page is written one byte per character; one character outside it
        // makes the whole text UTF-8, never a mix.
        QTest::newRow("ascii") << QString("Gin\r\n") << QByteArray("Gin\r\n");
        QTest::newRow("windows-1252") << QString::fromUtf8("Piña ’ € …") << QByteArray("Pi\xf1" "a \x92 \x80 \x85");
        QTest::newRow("outside: whole text utf-8") << QString::fromUtf8("Piña Sake 日本")
                                                   << QByteArray("Pi\xc3\xb1" "a Sake \xe6\x97\xa5\xe6\x9c\xac");
        QTest::newRow("emoji") << QString::fromUtf8("é 🍸") << QByteArray("\xc3\xa9 \xf0\x9f\x8d\xb8");
        // Its Windows-1252 bytes C3 A9 would read back as "é".
        QTest::newRow("8-bit bytes that read as utf-8") << QString::fromUtf8("Ã©") << QByteArray("\xc3\x83\xc2\xa9");
        // A text that starts with a byte order mark gets a second mark in front, so decode drops
        // one and keeps the other as text.
        QTest::newRow("leading bom kept") << QString(QChar(0xFEFF)) + QLatin1Char('x') << QByteArray("\xef\xbb\xbf\xef\xbb\xbfx");
    }
    void encodes()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(CodePage::encode(text), bytes);
        // Each expected byte string must also decode back to the original text, so the table
        // checks both directions.
        QCOMPARE(CodePage::decode(bytes), text);
    }

    // Whatever the text, what is written reads back as it was.
    void everyTextComesBack()
    {
        // The seed is fixed so a failing round repeats exactly; texts are 0 to 11 characters drawn
        // from ASCII, line ends, code page letters, undefined bytes, characters outside the page
        // and a byte order mark.
        QRandomGenerator rng(20261214);
        const char16_t pool[] = {u'a', u'Z', u' ', u'\r', u'\n', 0xE9, 0xC3, 0xA9, 0x92, 0x20AC, 0x2019,
                                 0x81,  0xFF, 0x152, 0x65E5, 0xFEFF, 0xC2, 0xBF, 0x80, 0x9D};
        for (int round = 0; round < 2000; ++round) {
            QString s;
            const int n = rng.bounded(12);
            for (int i = 0; i < n; ++i)
                s += QChar(pool[rng.bounded(int(std::size(pool)))]);
            QCOMPARE(CodePage::decode(CodePage::encode(s)), s);
        }
    }

    void storableText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("plain") << QString("Gin") << QString("Gin");
        // NULs are removed outright, so "Mar", NUL, "tini" is stored as "Martini".
        QTest::newRow("nul removed") << QString::fromUtf16(u"Mar\u0000tini", 8) << QString("Martini");
        QTest::newRow("pair kept") << QString::fromUtf8("🍸x") << QString::fromUtf8("🍸x");
        // A lone surrogate of either kind becomes one replacement character, while a proper pair
        // is kept as it is.
        QTest::newRow("lone high") << QString::fromUtf16(u"a\xD83C" "b", 3) << QString::fromUtf8("a\ufffdb");
        QTest::newRow("lone low") << QString::fromUtf16(u"\xDF78", 1) << QString::fromUtf8("\ufffd");
        // A low surrogate followed by a high one is not a pair, so each becomes its own
        // replacement character.
        QTest::newRow("reversed pair") << QString::fromUtf16(u"\xDF78\xD83C", 2) << QString::fromUtf8("\ufffd\ufffd");
    }
    void storableText()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QCOMPARE(TextUtil::storable(typed), stored);
    }
};

QTEST_MAIN(tst_codepage)
#include "tst_codepage.moc"
