/*
 * Converts a CardFont to and from its semicolon-separated text and into a QFont for drawing.
 * FontToText and TextToFont share one field order (name, size, colour, bold, italic,
 * strikethrough, underline), and TextToFont only overwrites fields it can read, so a caller can
 * start from DefaultFont and lay stored text over it.
 */
#include "CardFont.h"

#include "modZestora.h"

#include <cmath>
#include <limits>

namespace CardFonts {

QString FontToText(const CardFont &f)
{
    const QString sep = QStringLiteral(";");
    // Every field, the last too, is followed by ";", which TextToFont needs: a field is taken only
    // when its ";" is reached.
    return f.name + sep + QString::number(f.size) + sep + QString::number(f.colour) + sep
           + modZestora::BoolText(f.bold) + sep + modZestora::BoolText(f.italic) + sep
           + modZestora::BoolText(f.strikethrough) + sep + modZestora::BoolText(f.underline) + sep;
}

namespace {

bool readFlag(const QString &field, bool *out)
{
    const QString t = field.trimmed();
    if (t.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0) {
        *out = true;
        return true;
    }
    if (t.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0) {
        *out = false;
        return true;
    }
    return false;
}

template <class T> void readWhole(const QString &field, T *out)
{
    bool ok = false;
    const qlonglong v = field.trimmed().toLongLong(&ok);
    // A value outside T's range is dropped rather than wrapped: a size of 40000 leaves size
    // unchanged, as qint16 stops at 32767.
    if (ok && v >= std::numeric_limits<T>::min() && v <= std::numeric_limits<T>::max())
        *out = static_cast<T>(v);
}

} // namespace

void TextToFont(const QString &text, CardFont &f)
{
    QString buffer;
    int field = 0;
    for (const QChar ch : text) {
        if (ch != QLatin1Char(';')) {
            buffer += ch;
            continue;
        }
        // field counts the ";" seen so far and so names the field that buffer holds.
        ++field;
        switch (field) {
        case 1: f.name = buffer; break;
        case 2: readWhole(buffer, &f.size); break;
        case 3: readWhole(buffer, &f.colour); break;
        case 4: readFlag(buffer, &f.bold); break;
        case 5: readFlag(buffer, &f.italic); break;
        case 6: readFlag(buffer, &f.strikethrough); break;
        case 7: readFlag(buffer, &f.underline); break;
        default: break;
        }
        buffer.clear();
        if (field >= 7)
            break;
    }
}

QFont ToQFont(const CardFont &f, double scale)
{
    QFont font(f.name.isEmpty() ? QStringLiteral("Arial") : f.name);
    // Size 0 at scale 0.5 gives 0.5 points; the 0.01 floor keeps a zero or negative scale from
    // reaching setPointSizeF.
    const double points = std::max<double>(1.0, f.size) * scale;
    font.setPointSizeF(points > 0.01 ? points : 0.01);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setStrikeOut(f.strikethrough);
    font.setUnderline(f.underline);
    return font;
}

CardFont DefaultFont(int element)
{
    // Sizes in CardElement order; an element outside the table gets 10 points.
    static constexpr qint16 kSizes[ceCount] = {14, 10, 10, 12, 8, 8, 10};
    CardFont f;
    f.name = QStringLiteral("Arial");
    f.size = (element >= 0 && element < ceCount) ? kSizes[element] : 10;
    f.bold = element == ceName;
    return f;
}

} // namespace CardFonts
