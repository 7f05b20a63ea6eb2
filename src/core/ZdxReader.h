#pragma once
// Reads a drink exchange file (.ZDX) back into drinks, by the rules that the
// exchange records of CDrinkFacade::drinkAsZDX are written for. It only
// reads; what becomes of the drinks (the import) is the caller's.
//
// The file: "Zestora Drink Exchange File", "Version:  1.1" (1.0 is read the
// same way), then records, each starting with a line of ten hyphens:
//   Name:     <name>            Glass:    <1..24>
//   Category: <name>            (one or more)
//   Ing:      / MAmount:  / Amount:   / Measure:   (groups of four, any number)
//   Recipe:   <text, running on over the next lines up to the next separator>
// A record that breaks these rules ends the reading: it and the rest of the
// file are not returned.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

struct ZdxIngredient {
    QString name;         // trimmed; may be empty (the line keeps its position)
    QString metricAmount; // trimmed
    QString amount;       // trimmed
    double measure = 0;   // ounces; "0.5", or "0,5" where that is the system's decimal separator
};

struct ZdxDrink {
    QString name; // trimmed
    qint16 glass = 0;
    QStringList categories; // trimmed, in the record's order
    QList<ZdxIngredient> ingredients;
    QString recipe; // as written, lines joined with CR LF
};

class ZdxReader {
public:
    enum class Header { Ok, Empty, NotExchangeFile, UnknownVersion };

    static constexpr const char *kFirstLine = "Zestora Drink Exchange File";
    static constexpr const char *kSeparator = "----------";

    // The separator followed by nothing but blanks (none included). A
    // recipe line like that is written with one blank more, so that it does
    // not end the record, and read back with one blank less.
    static bool isSeparatorWithBlanks(QStringView line);

    // The whole file. UTF-8 is expected; a file that is not valid UTF-8 is
    // read as Windows-1252 (CodePage). Lines end with CR LF; a file whose
    // first line ends with a bare LF is read with LF line ends.
    explicit ZdxReader(const QByteArray &contents);

    // Checks the first two lines. Must be called first.
    Header readHeader();
    double version() const { return m_version; }

    // The next record. False at the end of the records, or when a record
    // breaks the rules; broken() then tells which.
    bool next(ZdxDrink *drink);
    bool broken() const { return m_broken; }

    // For a reader that goes on past a refused record (the import reports
    // it and takes the rest): why the record was refused, in a sentence for
    // the user, and the drink name it carried (empty when its Name line was
    // not read). Both stay until the next refused record.
    const QString &brokenReason() const { return m_brokenReason; }
    const QString &brokenName() const { return m_brokenName; }
    // 1 for the first record of the file, counting refused ones.
    int recordNumber() const { return m_recordNumber; }
    // After a refused record: moves on to the next separator line, so that
    // next() reads the record that follows. False when no record follows.
    bool skipBroken();

    // Everything at once: the drinks up to the end or the first broken record.
    static QList<ZdxDrink> readAll(const QByteArray &contents, Header *header = nullptr,
                                   bool *broken = nullptr);

private:
    // The whole text, and its lines as views into it: a large file is not
    // copied line by line.
    QString m_text;
    QList<QStringView> m_lines;
    qsizetype m_pos = 0;
    double m_version = 0;
    bool m_headerRead = false;
    bool m_done = false;
    bool m_broken = false;
    qsizetype m_recordStart = 0;
    int m_recordNumber = 0;
    QString m_brokenReason;
    QString m_brokenName;
};
