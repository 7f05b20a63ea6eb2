#include "CodePage.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace CodePage {

namespace {

// Bytes 0x80-0x9F of Windows-1252; the undefined ones map to themselves.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The byte of one character in Windows-1252, or -1 when it has none.
int byteOf(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c)
            return 0x80 + i;
    return -1;
}

bool validUtf8(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    return !utf8.hasError();
}

bool hasHighByte(const QByteArray &bytes)
{
    for (const char b : bytes)
        if (static_cast<unsigned char>(b) >= 0x80)
            return true;
    return false;
}

} // namespace

QString decode(const QByteArray &bytes)
{
    // The decoder skips a leading byte order mark itself.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        text.resize(bytes.size());
        QChar *out = text.data();
        for (const char ch : bytes) {
            const auto b = static_cast<unsigned char>(ch);
            *out++ = QChar(b >= 0x80 && b <= 0x9F ? kHigh[b - 0x80] : char16_t(b));
        }
    }
    return text;
}

bool fitsWindows1252(QStringView text)
{
    for (const QChar c : text)
        if (byteOf(c.unicode()) < 0)
            return false;
    return true;
}

QByteArray encode(const QString &text)
{
    // Plain ASCII is the same bytes either way.
    if (QtPrivate::isAscii(QStringView(text)))
        return text.toLatin1();
    if (fitsWindows1252(text)) {
        QByteArray out(text.size(), Qt::Uninitialized);
        char *p = out.data();
        for (const QChar c : text)
            *p++ = static_cast<char>(byteOf(c.unicode()));
        // Windows-1252 bytes that also read as UTF-8 ("Ã©") would come back
        // as other characters; UTF-8 keeps them.
        if (!hasHighByte(out) || !validUtf8(out))
            return out;
    }
    QByteArray out = text.toUtf8();
    // The reader drops one leading byte order mark; a text that starts with
    // one keeps it behind a second.
    if (text.startsWith(QChar(0xFEFF)))
        out.prepend("\xEF\xBB\xBF");
    return out;
}

} // namespace CodePage
