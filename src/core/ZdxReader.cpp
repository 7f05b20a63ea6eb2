/*
 * Decodes the whole file once and splits it into line views, so that records can be parsed in
 * place. readHeader must run first: it checks the first two lines and leaves m_pos on the first
 * separator. Each call to next parses one record from m_pos, and on success leaves m_pos on the
 * following separator. A refused record sets m_broken and m_done; skipBroken then searches on from
 * that record's separator so that next can resume. readAll runs readHeader, then next until it
 * returns false.
 */
#include "ZdxReader.h"
#include "CodePage.h"
#include "TextUtil.h"

#include "Numbers.h"

#include <cmath>

namespace {

const QString kName = QStringLiteral("Name:     ");
const QString kGlass = QStringLiteral("Glass:    ");
const QString kCategory = QStringLiteral("Category: ");
const QString kIng = QStringLiteral("Ing:      ");
const QString kMAmount = QStringLiteral("MAmount:  ");
const QString kAmount = QStringLiteral("Amount:   ");
const QString kMeasure = QStringLiteral("Measure:  ");
const QString kRecipe = QStringLiteral("Recipe:   ");

using TextUtil::trimBlanks;

// Labels are the first ten characters, compared exactly.
bool labelled(QStringView line, const QString &label)
{
    // A prefix test: a line shorter than the label never matches, so a bare "Name:" of five
    // characters is not a Name line.
    return line.size() >= label.size() && line.left(label.size()) == label;
}

// The text after the label, as QString::mid(10) gives it.
QString valueOf(QStringView line)
{
    // A line shorter than ten characters gives a null string. A line of exactly ten gives an
    // empty, non-null one.
    if (line.size() < 10)
        return QString();
    return line.size() == 10 ? QString(QLatin1String("")) : line.mid(10).toString();
}

} // namespace

ZdxReader::ZdxReader(const QByteArray &contents)
{
    m_text = CodePage::decode(contents);
    // The line end is chosen from the first line alone. With "A\r\nB\nC" the split is on CR LF, so
    // "B\nC" stays one line; a first LF at index 0 means LF line ends.
    const qsizetype firstLf = m_text.indexOf(QLatin1Char('\n'));
    const bool crlf = firstLf > 0 && m_text[firstLf - 1] == QLatin1Char('\r');
    const QString eol = crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    m_lines = QStringView(m_text).split(eol);
    // The last line end closes the last line; it does not open another.
    if (!m_lines.isEmpty() && m_lines.last().isEmpty())
        m_lines.removeLast();
}

ZdxReader::Header ZdxReader::readHeader()
{
    m_headerRead = true;
    m_done = true;
    if (m_lines.isEmpty())
        return Header::Empty;
    if (m_lines[0] != QLatin1String(kFirstLine))
        return Header::NotExchangeFile;
    if (m_lines.size() < 2 || m_lines[1].size() <= 10)
        return Header::UnknownVersion;
    m_version = Numbers::leading(m_lines[1].mid(10).toString());
    // Compared at float precision, so a double read from "1.1" narrows to exactly 1.1f and passes.
    const float v = static_cast<float>(m_version);
    if (v != 1.0f && v != 1.1f)
        return Header::UnknownVersion;
    // m_pos now points at the separator that opens the first record. Any other third line makes
    // the file one without records, not a broken one.
    m_pos = 2;
    // No separator on line 3: a file without records.
    m_done = !(m_pos < m_lines.size() && m_lines[m_pos] == QLatin1String(kSeparator));
    return Header::Ok;
}

bool ZdxReader::next(ZdxDrink *drink)
{
    if (!m_headerRead || m_done)
        return false;
    const qsizetype n = m_lines.size();
    // m_recordStart keeps the separator's index, and skipBroken searches on from there.
    qsizetype i = m_pos + 1; // past the separator
    m_recordStart = m_pos;
    // Counted before parsing, so refused records count too.
    ++m_recordNumber;
    ZdxDrink d;
    // Keeps the name read so far, which is empty before the Name line. It returns false, so
    // "return fail(...)" ends next.
    auto fail = [&](const QString &reason) {
        m_done = true;
        m_broken = true;
        m_brokenReason = reason;
        m_brokenName = d.name;
        return false;
    };
    // Tells running out of lines apart from a wrong line, quoting at most 40 characters of the
    // wrong one.
    auto missing = [&](const QString &what) {
        return i >= n ? fail(QStringLiteral("The file ends before its %1 line.").arg(what))
                      : fail(QStringLiteral("The line \"%1\" stands where the %2 line belongs.")
                                 .arg(m_lines[i].left(40), what));
    };

    if (i >= n || !labelled(m_lines[i], kName))
        return missing(QStringLiteral("Name"));
    d.name = trimBlanks(valueOf(m_lines[i++]));

    if (i >= n || !labelled(m_lines[i], kGlass))
        return missing(QStringLiteral("Glass"));
    // Blanks are dropped anywhere, so "1 2" reads as 12. Rounding is half to even, so "2.5" gives
    // 2. The negated range test also rejects a NaN.
    const QString glassText = valueOf(m_lines[i++]).remove(QLatin1Char(' '));
    const double glass = std::nearbyint(Numbers::leading(glassText)); // halves to even
    if (!(glass >= 1 && glass <= 24))
        return fail(QStringLiteral("The glass \"%1\" is not a glass number from 1 to 24.").arg(glassText.left(20)));
    d.glass = static_cast<qint16>(glass);

    while (i < n && labelled(m_lines[i], kCategory))
        d.categories << trimBlanks(valueOf(m_lines[i++]));
    // Where the lines ran out, the Category line is reported missing; otherwise a non-Category
    // line followed Glass.
    if (d.categories.isEmpty())
        return i >= n ? missing(QStringLiteral("Category"))
                      : fail(QStringLiteral("The drink has no category."));

    while (i < n && labelled(m_lines[i], kIng)) {
        // All three companion lines must exist: i + 3 < n.
        if (i + 3 >= n || !labelled(m_lines[i + 1], kMAmount) || !labelled(m_lines[i + 2], kAmount)
            || !labelled(m_lines[i + 3], kMeasure))
            return fail(QStringLiteral("The ingredient \"%1\" is not followed by its MAmount, Amount and "
                                       "Measure lines.")
                            .arg(trimBlanks(valueOf(m_lines[i])).left(60)));
        ZdxIngredient ing;
        ing.name = trimBlanks(valueOf(m_lines[i]));
        ing.metricAmount = trimBlanks(valueOf(m_lines[i + 1]));
        ing.amount = trimBlanks(valueOf(m_lines[i + 2]));
        // Measures are written with "."; older installations wrote them
        // with the system's decimal separator, which reads as well.
        if (!Numbers::parseFileNumber(valueOf(m_lines[i + 3]), &ing.measure))
            return fail(QStringLiteral("The measure \"%1\" of the ingredient \"%2\" is not a number.")
                            .arg(trimBlanks(valueOf(m_lines[i + 3])).left(20), ing.name.left(60)));
        d.ingredients << ing;
        i += 4;
    }

    if (i >= n || !labelled(m_lines[i], kRecipe))
        return missing(QStringLiteral("Recipe"));
    // The first recipe line is the text after its label. Later lines are taken whole, up to a line
    // that is exactly the separator.
    QStringList recipe{valueOf(m_lines[i++])};
    while (i < n && m_lines[i] != QLatin1String(kSeparator)) {
        QString line = m_lines[i++].toString();
        // For example "---------- " is read back as "----------".
        if (isSeparatorWithBlanks(line))
            line.chop(1); // the blank that kept it from ending the record
        recipe << line;
    }
    // Every record is followed by one empty line; it belongs to the file,
    // not to the recipe.
    if (recipe.size() > 1 && recipe.last().isEmpty())
        recipe.removeLast();
    d.recipe = recipe.join(QStringLiteral("\r\n"));

    // m_pos is left on the next separator, or at n when no lines remain.
    m_pos = i;
    m_done = i >= n;
    // A null drink parses and skips the record without copying it.
    if (drink)
        *drink = d;
    return true;
}

bool ZdxReader::skipBroken()
{
    if (!m_broken)
        return false;
    m_broken = false;
    // The search starts past the refused record's own separator. Recipe text stops at any exact
    // separator line, so the next one found opens the following record.
    for (qsizetype i = m_recordStart + 1; i < m_lines.size(); ++i) {
        if (m_lines[i] == QLatin1String(kSeparator)) {
            m_pos = i;
            m_done = false;
            return true;
        }
    }
    m_done = true;
    return false;
}

QList<ZdxDrink> ZdxReader::readAll(const QByteArray &contents, Header *header, bool *broken)
{
    ZdxReader r(contents);
    const Header h = r.readHeader();
    if (header)
        *header = h;
    QList<ZdxDrink> drinks;
    ZdxDrink d;
    // The drinks come back up to the first broken record, or none when the header failed.
    if (h == Header::Ok)
        while (r.next(&d))
            drinks << d;
    if (broken)
        *broken = r.broken();
    return drinks;
}

bool ZdxReader::isSeparatorWithBlanks(QStringView line)
{
    const QLatin1String sep(kSeparator);
    if (!line.startsWith(sep))
        return false;
    // Only blanks may follow; "----------" alone also counts.
    for (qsizetype i = sep.size(); i < line.size(); ++i)
        if (line[i] != QLatin1Char(' '))
            return false;
    return true;
}
