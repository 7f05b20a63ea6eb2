#include "UpdateList.h"
#include "CodePage.h"
#include "TextUtil.h"

#include "ExchangeCommon.h"

#include <QLocale>
#include <QUrl>

#include <limits>

namespace UpdateList {

namespace {

using TextUtil::trimBlanks;

// One of the first four fields: up to the first blank (or the end), and
// the position after the one separating character.
QString field(const QString &line, qsizetype *pos)
{
    const qsizetype start = *pos;
    qsizetype end = start;
    while (end < line.size() && line[end] != QLatin1Char(' '))
        ++end;
    *pos = end + 1;
    return line.mid(start, end - start);
}

bool parseLine(const QString &line, UpdateListLine *out)
{
    qsizetype pos = 0;
    const QString date = field(line, &pos);
    const QString kind = field(line, &pos);
    field(line, &pos); // not used
    const QString url = field(line, &pos);
    if (pos > line.size())
        return false;
    const qsizetype bar = line.indexOf(QLatin1Char('|'), pos);
    if (bar < 0)
        return false; // the name would have no end
    const QString name = trimBlanks(line.mid(pos, bar - pos));
    if (name.isEmpty())
        return false;
    out->date = parseDate(date);
    out->recipes = kind.trimmed() == QLatin1String("D");
    out->url = url.trimmed();
    out->name = name;
    out->description = trimBlanks(line.mid(bar + 2));
    return true;
}

} // namespace

QList<UpdateListLine> parse(const QByteArray &bytes)
{
    const QString text = CodePage::decode(bytes);
    QList<UpdateListLine> out;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        qsizetype end = i;
        while (end < n && text[end].unicode() >= 32)
            ++end;
        if (end > i) {
            UpdateListLine l;
            if (parseLine(text.mid(i, end - i), &l))
                out << l;
        }
        i = end;
        while (i < n && text[i].unicode() < 32)
            ++i;
    }
    return out;
}

namespace {

// The locale's short date form as the system reads dates: day and month
// with or without their leading zero, the year in as many digits as
// yearDigits ("yyyy" or "yy"). Quoted text in the form stays as it is.
QString shortDateForm(const QLocale &loc, const QString &yearDigits)
{
    const QString form = loc.dateFormat(QLocale::ShortFormat);
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < form.size();) {
        const QChar c = form[i];
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (quoted || (c != QLatin1Char('d') && c != QLatin1Char('M') && c != QLatin1Char('y'))) {
            out += c;
            ++i;
            continue;
        }
        qsizetype n = 1;
        while (i + n < form.size() && form[i + n] == c)
            ++n;
        if (c == QLatin1Char('y'))
            out += yearDigits;
        else if (n == 2) // a number: one digit reads as well as two
            out += c;
        else // names of days and months, and single letters, as they are
            out += QString(n, c);
        i += n;
    }
    return out;
}

} // namespace

QDate parseDate(const QString &text)
{
    const QString t = text.trimmed();
    QDate d = QDate::fromString(t, Qt::ISODate);
    if (d.isValid())
        return d;
    // Two-digit years of the list are this century's.
    const auto century = [](QDate two) { return two.year() < 1950 ? two.addYears(100) : two; };
    // The list is published month first, so a date in that form reads the
    // same whether its year has four digits or two, under every locale.
    for (const char *f : {"M/d/yyyy", "M-d-yyyy"}) {
        d = QDate::fromString(t, QString::fromLatin1(f));
        if (d.isValid())
            return d;
    }
    for (const char *f : {"M/d/yy", "M-d-yy"}) {
        d = QDate::fromString(t, QString::fromLatin1(f));
        if (d.isValid())
            return century(d);
    }
    const QLocale loc;
    d = loc.toDate(t, shortDateForm(loc, QStringLiteral("yyyy")));
    if (d.isValid())
        return d;
    d = loc.toDate(t, shortDateForm(loc, QStringLiteral("yy")));
    if (d.isValid())
        return century(d);
    d = loc.toDate(t, QLocale::LongFormat);
    return d.isValid() ? d : QDate(1900, 1, 1);
}

QString downloadFileName(const QString &address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!url.isValid())
        return QString();
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return QString();
    // The path's last part, its escapes decoded, so that "..%2F" cannot
    // hide a folder in a name.
    const QString path = url.path(QUrl::FullyDecoded);
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString name = slash < 0 ? QString() : path.mid(slash + 1);
    return Exchange::isPlainFileName(name) ? name : QString();
}

bool isExchangeFile(const QString &fileName)
{
    return fileName.endsWith(QLatin1String(".zdx"), Qt::CaseInsensitive);
}

QString JpgEntryName(const QString &entry)
{
    if (entry.size() <= 4 || !entry.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive))
        return QString();
    const qsizetype slash = entry.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return QString();
    const QString name = entry.mid(slash + 1);
    return Exchange::isPlainFileName(name) && name.size() > 4 ? name : QString();
}

qint32 pictureDrinkID(const QString &pictureName)
{
    const QString base = pictureName.left(pictureName.size() - 4);
    if (base.isEmpty())
        return 0;
    // The base's leading number, of any number of digits ("12a" names
    // drink 12): leading zeros count for nothing, and a number past the
    // largest identifier names no drink.
    qint64 id = 0;
    for (const QChar c : base) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        id = id * 10 + (c.unicode() - '0');
        if (id > std::numeric_limits<qint32>::max())
            return 0;
    }
    return static_cast<qint32>(id);
}

} // namespace UpdateList
