// Names compare as the same name however their accents are written: a
// letter precomposed (U+00E9) or as base letter and combining accent
// (e U+0301). Searches by first letters still read only the name index.
#include "TestEnv.h"

#include "Database.h"
#include "TextUtil.h"

#include <QSqlQuery>
#include <QTest>

class tst_namefold : public QObject {
    Q_OBJECT
    TestEnv env;

    // The IDs of the drinks whose name meets the pattern, and the query
    // plan of that statement when it reads the names in order.
    static QList<int> idsMatching(const QString &pattern, QStringList *plan)
    {
        QVariantList binds;
        const QString sql = "SELECT ID FROM Drinks WHERE " + jetLikeMatch("Name", pattern, binds);
        QList<int> ids;
        QSqlQuery q = sqlQuery(sql + " ORDER BY ID", binds);
        while (q.next())
            ids << q.value(0).toInt();
        // In name order, as the lists read it: the planner then weighs
        // sorting the rows found against reading the whole index in order.
        QSqlQuery p = sqlQuery("EXPLAIN QUERY PLAN " + sql + " ORDER BY Name", binds);
        while (p.next())
            *plan << p.value(3).toString();
        return ids;
    }

private slots:
    void initTestCase() { env.openShipped(); }

    // Only these non-ASCII characters fold to an ASCII one; the name search
    // looks for each of them beside the ASCII letter (see the caseBlindNames
    // rows of tst_database), so a new one would be missed.
    void fewCharactersFoldToAscii()
    {
        QStringList found;
        for (char32_t c = 0x80; c <= 0x10FFFF; ++c) {
            if (c >= 0xD800 && c <= 0xDFFF)
                continue;
            const QString folded = TextUtil::foldCase(QStringView(QChar::fromUcs4(c)).toString());
            if (folded.size() == 1 && folded[0].unicode() < 0x80)
                found << QStringLiteral("U+%1 %2").arg(quint32(c), 4, 16, QLatin1Char('0')).toUpper().arg(folded);
        }
        QCOMPARE(found, (QStringList{"U+017F s", "U+037E ;", "U+1FEF `", "U+212A k"}));
    }

    void foldedNamesAreEqual_data()
    {
        QTest::addColumn<QByteArray>("a");
        QTest::addColumn<QByteArray>("b");
        QTest::addColumn<bool>("sameName");  // TextUtil::foldCase equal
        QTest::addColumn<bool>("sameText");  // TextUtil::sameText
        QTest::newRow("composed and decomposed") << QByteArray("Cr\xc3\xa8me") << QByteArray("Cre\xcc\x80me") << true << true;
        QTest::newRow("other case, decomposed") << QByteArray("CR\xc3\x88ME") << QByteArray("cre\xcc\x80me") << true << false;
        QTest::newRow("two accents in either order") << QByteArray("\xe1\xbb\x87") << QByteArray("e\xcc\x82\xcc\xa3") << true << true;
        QTest::newRow("Kelvin sign") << QByteArray("\xe2\x84\xaa" "ir") << QByteArray("Kir") << true << true;
        QTest::newRow("accent-less") << QByteArray("Creme") << QByteArray("Cre\xcc\x80me") << false << false;
        QTest::newRow("other accent") << QByteArray("Cr\xc3\xa9me") << QByteArray("Cre\xcc\x80me") << false << false;
        QTest::newRow("ascii") << QByteArray("Gin") << QByteArray("GIN") << true << false;
    }
    void foldedNamesAreEqual()
    {
        QFETCH(QByteArray, a);
        QFETCH(QByteArray, b);
        QFETCH(bool, sameName);
        QFETCH(bool, sameText);
        const QString sa = QString::fromUtf8(a), sb = QString::fromUtf8(b);
        QCOMPARE(TextUtil::foldCase(sa) == TextUtil::foldCase(sb), sameName);
        QCOMPARE(TextUtil::sameText(sa, sb), sameText);
        QCOMPARE(TextUtil::sameText(sb, sa), sameText);
        // casefold() in SQL is the same fold.
        QCOMPARE(sqlScalar("SELECT casefold(?) = casefold(?)", {sa, sb}).toBool(), sameName);
        QCOMPARE(sqlScalar("SELECT casefold(?)", {sa}).toString(), TextUtil::foldCase(sa));
    }

    // The fold in C++ and in SQL against folds worked out from the Unicode
    // tables: compose, fold each letter, compose again. Both spellings of a
    // letter fold to the same characters; which step each pair needs is
    // noted beside it.
    void foldsToTheComposedSmallForm_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("folded");
        // The last composition: U+03AA folds to U+03CA, which composes with
        // U+0301 to U+0390; U+0390 itself has no simple fold.
        QTest::newRow("iota, dialytika and tonos") << QString::fromUtf16(u"\u0390") << QString::fromUtf16(u"\u0390");
        QTest::newRow("capital iota with dialytika, then tonos") << QString::fromUtf16(u"\u03AA\u0301") << QString::fromUtf16(u"\u0390");
        // The last composition: J folds to j, which composes with U+030C to
        // U+01F0; U+01F0 has no simple fold.
        QTest::newRow("j with caron") << QString::fromUtf16(u"\u01F0") << QString::fromUtf16(u"\u01F0");
        QTest::newRow("J, then caron") << QString::fromUtf16(u"J\u030C") << QString::fromUtf16(u"\u01F0");
        // The first composition: alpha and U+0345 compose to U+1FB3, which
        // has no simple fold; folded apart, U+0345 would become U+03B9.
        QTest::newRow("alpha with ypogegrammeni") << QString::fromUtf16(u"\u1FB3") << QString::fromUtf16(u"\u1FB3");
        QTest::newRow("alpha, then ypogegrammeni") << QString::fromUtf16(u"\u03B1\u0345") << QString::fromUtf16(u"\u1FB3");
        // The first composition: I and U+0307 compose to U+0130, which has
        // no simple fold; folded apart, I would become i, which does not
        // compose with U+0307.
        QTest::newRow("capital I with dot above") << QString::fromUtf16(u"\u0130") << QString::fromUtf16(u"\u0130");
        QTest::newRow("I, then dot above") << QString::fromUtf16(u"I\u0307") << QString::fromUtf16(u"\u0130");
        QTest::newRow("grave, decomposed, capitals") << QString::fromUtf16(u"CRE\u0300ME") << QString::fromUtf16(u"cr\u00E8me");
        QTest::newRow("Kelvin sign") << QString::fromUtf16(u"\u212AIR") << QString::fromUtf16(u"kir");
        QTest::newRow("ascii") << QString::fromUtf16(u"Gin & TONIC") << QString::fromUtf16(u"gin & tonic");
    }
    void foldsToTheComposedSmallForm()
    {
        QFETCH(QString, text);
        QFETCH(QString, folded);
        QCOMPARE(TextUtil::foldCase(text), folded);
        QCOMPARE(sqlScalar("SELECT casefold(?)", {text}).toString(), folded);
    }

    // Typed first letters find a name whichever way either writes its
    // accents, and the search reads only the name index.
    void firstLetters_data()
    {
        QTest::addColumn<QByteArray>("typed");
        QTest::addColumn<QList<int>>("found");
        QTest::newRow("capital composed") << QByteArray("\xc3\x89") << QList<int>{9001, 9002};
        QTest::newRow("small composed") << QByteArray("\xc3\xa9" "cl") << QList<int>{9001, 9002};
        QTest::newRow("capital decomposed") << QByteArray("E\xcc\x81") << QList<int>{9001, 9002};
        QTest::newRow("small decomposed") << QByteArray("e\xcc\x81" "CLAIR") << QList<int>{9001, 9002};
        QTest::newRow("accent-less") << QByteArray("Ecl") << QList<int>{9003};
        QTest::newRow("second letter composed") << QByteArray("CR\xc3\x88") << QList<int>{9004, 9005};
        QTest::newRow("second letter decomposed") << QByteArray("cre\xcc\x80me d") << QList<int>{9004};
        QTest::newRow("cedilla") << QByteArray("\xc3\x87" "a") << QList<int>{9006};
        QTest::newRow("two accents, other order") << QByteArray("e\xcc\xa3\xcc\x82") << QList<int>{9007};
        QTest::newRow("long s") << QByteArray("SMOKY Q") << QList<int>{9008};
        QTest::newRow("then a wildcard") << QByteArray("\xc3\xa9*i?") << QList<int>{9001, 9002};
    }
    void firstLetters()
    {
        QFETCH(QByteArray, typed);
        QFETCH(QList<int>, found);
        Transaction t;
        const QList<QByteArray> names{"E\xcc\x81" "clair",            // 9001 decomposed
                                      "\xc3\x89" "clair Royale",      // 9002 composed
                                      "Eclipse",                       // 9003
                                      "Cre\xcc\x80me de Cassis",       // 9004 decomposed
                                      "Cr\xc3\xa8me Br\xc3\xbbl\xc3\xa9" "e", // 9005 composed
                                      "C\xcc\xa7" "a Va",              // 9006 decomposed
                                      "\xe1\xbb\x86" "ra",            // 9007 composed e, circumflex, dot below
                                      "\xc5\xbf" "moky Quartz"};      // 9008 long s
        for (int i = 0; i < names.size(); ++i)
            sqlExec("INSERT INTO Drinks (ID, Name, LockPrice, Marked, LiqCab) VALUES (?, ?, 0, 0, 0)",
                    {9001 + i, QString::fromUtf8(names[i])});
        QStringList plan;
        QCOMPARE(idsMatching(QString::fromUtf8(typed) + '*', &plan), found);
        const QString steps = plan.join('|');
        QVERIFY2(steps.contains("SEARCH") && steps.contains("Drinks_Name") && !steps.contains("SCAN"),
                 qPrintable(steps));
        t.rollback();
    }
};

QTEST_MAIN(tst_namefold)
#include "tst_namefold.moc"
