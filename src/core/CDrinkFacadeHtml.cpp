// The drink page: the display template filled with the drink's values, the
// colours of the current scheme, the glass picture and the drink's picture.
#include "CDrinkFacade.h"

#include "ColorScheme.h"
#include "DataFolder.h"
#include "Database.h"
#include "FileReplacer.h"
#include "PictureArchives.h"
#include "modZestora.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QUrl>
#include <algorithm>
#include <functional>

namespace {

const QString kMarker = QStringLiteral("!#!#");
const QString kNbsp = QStringLiteral("&nbsp;");

// Looks a marker name up (given in lower case); null when it is not known
// here, so the marker stays in the page as written.
using MarkerLookup = std::function<const QString *(const QString &lowerName)>;

// Replaces every marker of the text in one pass: a value that happens to
// hold marker text is shown as it is, never filled in turn.
QString fillMarkers(QStringView text, const MarkerLookup &lookup)
{
    QString out;
    out.reserve(text.size() + 256);
    qsizetype pos = 0;
    for (;;) {
        const qsizetype p = text.indexOf(kMarker, pos);
        if (p < 0)
            break;
        const qsizetype q = text.indexOf(kMarker, p + kMarker.size());
        if (q < 0)
            break;
        const QString name = text.mid(p + kMarker.size(), q - p - kMarker.size()).toString().toLower();
        out += text.mid(pos, p - pos);
        if (const QString *value = lookup(name)) {
            out += *value;
            pos = q + kMarker.size();
        } else {
            // Not ours: keep it, and let its closing "!#!#" open the next one.
            out += text.mid(p, q - p);
            pos = q;
        }
    }
    out += text.mid(pos);
    return out;
}

// A repeated section: its marker texts and the row template between them.
struct Section {
    enum State { Absent, Valid, Malformed } state = Absent;
    qsizetype start = 0, bodyStart = 0, bodyEnd = 0, end = 0;
};

Section findSection(const QString &text, const QString &open, const QString &close)
{
    Section s;
    const qsizetype a = text.indexOf(open, 0, Qt::CaseInsensitive);
    const qsizetype b = text.indexOf(close, 0, Qt::CaseInsensitive);
    if (a < 0 || b < 0)
        return s;
    if (b < a + open.size()) {
        s.state = Section::Malformed;
        return s;
    }
    s.state = Section::Valid;
    s.start = a;
    s.bodyStart = a + open.size();
    s.bodyEnd = b;
    s.end = b + close.size();
    return s;
}

// Pictures are referred to by file URL, so that folder names holding
// blanks, "#" or "%" still lead the page view to the file.
QString pictureUrl(const QString &path)
{
    return CDrinkFacade::HtmlEscape(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded));
}

} // namespace

QString CDrinkFacade::HtmlEscape(const QString &text)
{
    // One line break is one line break: the page view would take the CR and
    // the LF of a typed recipe for two where a template keeps line breaks.
    QString t = text.toHtmlEscaped();
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t;
}

QString CDrinkFacade::ColorToHTML(quint32 &colour)
{
    if (colour > 0xFFFFFFu)
        colour = modZestora::IsSystemColor(colour) ? modZestora::ResolveColorValue(colour) : 0xFFFFFFu;
    return QStringLiteral("%1%2%3")
        .arg(colour & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((colour >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((colour >> 16) & 0xFF, 2, 16, QLatin1Char('0'))
        .toUpper();
}

QString CDrinkFacade::BlankPage()
{
    return QStringLiteral("<html><head><body bgcolor=\"#") + ColorToHTML(modZestora::gBackgroundColor)
           + QStringLiteral("\">&nbsp;</body></html>");
}

QString CDrinkFacade::NoTemplatePage(const DrinkRow &row)
{
    return QStringLiteral("<html><body bgcolor=\"#") + ColorToHTML(modZestora::gBackgroundColor)
           + QStringLiteral("\"><h1 align=\"CENTER\"><font face=\"Arial, Helvetica, sans-serif\">")
           + HtmlEscape(dbText(row.Name))
           + QStringLiteral("</font></h1>Please select a template (Tools | Templates)</body></html>");
}

QString CDrinkFacade::drinkAsHTML(qint32 drinkID)
{
    const auto row = seekForRendering(drinkID);
    if (!row)
        return BlankPage();
    if (m_templateText.isEmpty())
        return NoTemplatePage(*row);
    return FillTemplate(*row);
}

QString CDrinkFacade::writeGlassPicture(qint32 glass)
{
    // Two file names in turn, so the page view never shows a picture it
    // cached for the previous page under the same name.
    const QString drop = DataFolder::file(QLatin1String(m_glassToggle ? kGlassFileA : kGlassFileB));
    const QString use = DataFolder::file(QLatin1String(m_glassToggle ? kGlassFileB : kGlassFileA));
    m_glassToggle = !m_glassToggle;
    QFile::remove(drop);
    const QImage img = GlassPictures::image(glass);
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    if (img.isNull() || !img.save(&buffer, "BMP")
        || !FileReplacer::write(use, bmp, nullptr, FileReplacer::Sync::Skip))
        return DataFolderPictures::spacerPath();
    return use;
}

QString CDrinkFacade::GetDrinkImagePath(const DrinkRow &row)
{
    const QString ref = dbText(row.ImageFilePath);
    if (ref.isEmpty())
        return QString();
    if (!ImageArchive::isArchiveReference(ref)) {
        const QString file = QDir(DataFolder::path()).absoluteFilePath(ref);
        return QFileInfo(file).isFile() ? file : QString();
    }
    return ImageArchive::extractToDataFolder(ImageArchive::entryName(ref));
}

QString CDrinkFacade::FillTemplate(const DrinkRow &row)
{
    using namespace modZestora;
    const QString &text = m_templateText;
    QHash<QString, QString> v;

    // Colours, names and texts, prices.
    v.insert(QStringLiteral("backgroundcolor"), ColorToHTML(gBackgroundColor));
    v.insert(QStringLiteral("textcolor"), ColorToHTML(gTextColor));
    v.insert(QStringLiteral("highlightcolor"), ColorToHTML(gHighlightColor));
    v.insert(QStringLiteral("accentcolor"), ColorToHTML(gAccentColor));
    v.insert(QStringLiteral("name"), HtmlEscape(dbText(row.Name)));
    v.insert(QStringLiteral("recipe"), HtmlEscape(dbText(row.Description)));
    auto named = [](const std::optional<QString> &n) { return n ? HtmlEscape(*n) : kNbsp; };
    v.insert(QStringLiteral("garnish"), named(GarnishNameOf(row.GarnishID)));
    v.insert(QStringLiteral("build"), named(BuildNameOf(row.BuildID)));
    v.insert(QStringLiteral("rating"), named(lookupName("SELECT Name FROM Ratings WHERE RatingID = ?", row.RatingID)));
    v.insert(QStringLiteral("comment"), HtmlEscape(dbText(row.Comments)));
    v.insert(QStringLiteral("price"), HtmlEscape(Money::fromVariant(row.Price).toCurrencyString()));
    v.insert(QStringLiteral("cost"), HtmlEscape(Money::fromVariant(row.Cost).toCurrencyString()));

    // From here on nothing that fails stops the page: a missing picture
    // shows the spacer, everything else is still filled.
    const qint32 glass = GlassPictures::pageGlass(row.GlassType);
    QString glassName = QStringLiteral("Unknown Glass Type");
    QString glassFile = DataFolderPictures::spacerPath();
    try {
        glassName = GlassNameOf(glass).value_or(glassName);
    } catch (const std::exception &) {
    }
    try {
        glassFile = writeGlassPicture(glass);
    } catch (const std::exception &) {
    }
    v.insert(QStringLiteral("glassware"), HtmlEscape(glassName));
    v.insert(QStringLiteral("glassimagepath"), pictureUrl(glassFile));

    if (text.contains(QStringLiteral("!#!#DrinkImagePath!#!#"), Qt::CaseInsensitive)) {
        QString picture;
        try {
            picture = GetDrinkImagePath(row);
        } catch (const std::exception &) {
        }
        v.insert(QStringLiteral("drinkimagepath"),
                 pictureUrl(picture.isEmpty() ? DataFolderPictures::spacerPath() : picture));
    }

    const bool marked = fromDbBool(row.Marked);
    v.insert(QStringLiteral("marked"), marked ? QStringLiteral("Marked") : QStringLiteral("Not Marked"));
    v.insert(QStringLiteral("markedimage"),
             pictureUrl(m_templateRoot + (marked ? QStringLiteral("mrk.gif") : QStringLiteral("unmrk.gif"))));

    // The ingredient and category lists.
    QList<DrinkIngredientLine> lines;
    QStringList types;
    try {
        lines = ingredientsOf(row.ID);
    } catch (const std::exception &) {
    }
    try {
        types = categoriesOf(row.ID);
    } catch (const std::exception &) {
    }
    Section ing = findSection(text, QStringLiteral("<!-StartIng>"), QStringLiteral("<!-EndIng>"));
    Section cat = findSection(text, QStringLiteral("<!-StartCat>"), QStringLiteral("<!-EndCat>"));
    if (ing.state == Section::Valid && cat.state == Section::Valid && cat.start < ing.end
        && ing.start < cat.end)
        cat.state = Section::Absent; // overlapping sections: only the first kind repeats

    // Outside their sections the lists are written whole, one line each.
    // A malformed section leaves its markers as they are.
    if (lines.isEmpty()) {
        v.insert(QStringLiteral("ing"), kNbsp);
    } else if (ing.state != Section::Malformed) {
        QString all;
        for (const DrinkIngredientLine &l : lines)
            all += HtmlEscape(l.amount + QLatin1Char(' ') + l.Ingredient) + QStringLiteral("<br>");
        v.insert(QStringLiteral("ing"), all);
    }
    if (types.isEmpty()) {
        v.insert(QStringLiteral("categories"), kNbsp);
    } else if (cat.state != Section::Malformed) {
        QString all;
        for (const QString &t : types)
            all += HtmlEscape(t) + QStringLiteral("<br>");
        v.insert(QStringLiteral("categories"), all);
    }

    const QString textColor = v.value(QStringLiteral("textcolor"));
    const QString missingColor = gUseMissingIngColor ? ColorToHTML(gMissingIngColor) : textColor;
    const MarkerLookup outside = [&v](const QString &name) -> const QString * {
        const auto it = v.constFind(name);
        return it == v.constEnd() ? nullptr : &*it;
    };
    auto withRow = [&outside](const QString &key1, const QString *val1, const QString &key2,
                              const QString *val2) -> MarkerLookup {
        return [=](const QString &name) -> const QString * {
            if (name == key1)
                return val1;
            if (!key2.isEmpty() && name == key2)
                return val2;
            return outside(name);
        };
    };

    QString out;
    out.reserve(text.size() + 2048);
    QStringView all(text);
    auto expandIngredients = [&]() {
        const QStringView body = all.mid(ing.bodyStart, ing.bodyEnd - ing.bodyStart);
        if (lines.isEmpty()) {
            out += fillMarkers(body, withRow(QStringLiteral("ing"), &kNbsp, QStringLiteral("ingcolor"),
                                             &textColor));
            return;
        }
        for (const DrinkIngredientLine &l : lines) {
            const QString color = l.Selected ? textColor : missingColor;
            const QString value =
                HtmlEscape((gUseMetric ? l.MetricAmount : l.amount) + QLatin1Char(' ') + l.Ingredient);
            out += fillMarkers(body, withRow(QStringLiteral("ing"), &value, QStringLiteral("ingcolor"), &color));
        }
    };
    auto expandCategories = [&]() {
        const QStringView body = all.mid(cat.bodyStart, cat.bodyEnd - cat.bodyStart);
        if (types.isEmpty()) {
            out += fillMarkers(body, withRow(QStringLiteral("categories"), &kNbsp, QString(), nullptr));
            return;
        }
        for (const QString &t : types) {
            const QString value = HtmlEscape(t);
            out += fillMarkers(body, withRow(QStringLiteral("categories"), &value, QString(), nullptr));
        }
    };

    // The text before, between and after the sections, in page order.
    struct Piece {
        const Section *s;
        std::function<void()> expand;
    };
    QList<Piece> pieces;
    if (ing.state == Section::Valid)
        pieces << Piece{&ing, expandIngredients};
    if (cat.state == Section::Valid)
        pieces << Piece{&cat, expandCategories};
    std::sort(pieces.begin(), pieces.end(), [](const Piece &a, const Piece &b) { return a.s->start < b.s->start; });
    qsizetype pos = 0;
    for (const Piece &p : pieces) {
        out += fillMarkers(all.mid(pos, p.s->start - pos), outside);
        p.expand();
        pos = p.s->end;
    }
    out += fillMarkers(all.mid(pos), outside);
    return out;
}
