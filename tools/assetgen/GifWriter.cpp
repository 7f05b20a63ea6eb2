/*
 * Turns a QImage into the bytes of a single-frame GIF89a. encodeGif keeps the most frequent opaque
 * colours as a global palette and maps each pixel to a palette index. It then writes the header,
 * the colour table, an optional transparency block and one image whose index stream lzw
 * compresses. lzw grows a code tree and emits its codes through BitWriter; le16 writes the
 * little-endian 16-bit fields the format uses.
 */
#include "GifWriter.h"

#include <QHash>
#include <algorithm>
#include <climits>
#include <array>
#include <vector>

namespace {

// Packs variable-width codes least-significant bit first; fewer than 8 bits stay in acc between
// calls, so codes of up to 12 bits fit in 32 bits.
struct BitWriter {
    QByteArray bytes;
    quint32 acc = 0;
    int bits = 0;
    void put(int code, int size)
    {
        acc |= static_cast<quint32>(code) << bits;
        bits += size;
        while (bits >= 8) {
            bytes.append(static_cast<char>(acc & 0xFF));
            acc >>= 8;
            bits -= 8;
        }
    }
    void flush()
    {
        if (bits > 0)
            bytes.append(static_cast<char>(acc & 0xFF));
        acc = 0;
        bits = 0;
    }
};

// LZW as GIF wants it: variable code size from minCodeSize + 1 up to 12
// bits, a clear code first and whenever the table is full.
QByteArray lzw(const std::vector<quint8> &pixels, int minCodeSize)
{
    const int clearCode = 1 << minCodeSize;
    // tree[code][pixel] holds the code for that string extended by pixel; 0 means absent, which
    // works because new codes start at clearCode + 2.
    std::vector<std::array<quint16, 256>> tree(4096);
    for (auto &n : tree)
        n.fill(0);
    BitWriter out;
    int codeSize = minCodeSize + 1;
    int maxCode = clearCode + 1;
    out.put(clearCode, codeSize);
    int cur = -1;
    for (quint8 px : pixels) {
        if (cur < 0) {
            cur = px;
            continue;
        }
        if (tree[cur][px]) {
            cur = tree[cur][px];
            continue;
        }
        out.put(cur, codeSize);
        tree[cur][px] = static_cast<quint16>(++maxCode);
        // Example: minCodeSize 2 gives clear 4 and end 5, so the first new code is 6 at 3 bits,
        // widening to 4 bits once code 8 is assigned.
        if (maxCode >= (1 << codeSize))
            ++codeSize;
        // Once code 4095 is taken the 12-bit table is full, so a clear code resets the table and
        // code size on both sides.
        if (maxCode == 4095) {
            out.put(clearCode, codeSize);
            for (auto &n : tree)
                n.fill(0);
            codeSize = minCodeSize + 1;
            maxCode = clearCode + 1;
        }
        cur = px;
    }
    if (cur >= 0)
        out.put(cur, codeSize);
    // The trailing clear resets the reader's code size, so the end code that follows is written at
    // minCodeSize + 1.
    out.put(clearCode, codeSize);
    out.put(clearCode + 1, minCodeSize + 1);
    out.flush();
    return out.bytes;
}

void le16(QByteArray &b, int v)
{
    b.append(static_cast<char>(v & 0xFF));
    b.append(static_cast<char>((v >> 8) & 0xFF));
}

int dist(QRgb a, QRgb b)
{
    const int dr = qRed(a) - qRed(b), dg = qGreen(a) - qGreen(b), db = qBlue(a) - qBlue(b);
    // Squared RGB difference weighted 3, 4, 2; alpha is ignored.
    return dr * dr * 3 + dg * dg * 4 + db * db * 2;
}

} // namespace

QByteArray encodeGif(const QImage &source)
{
    const QImage img = source.convertToFormat(QImage::Format_ARGB32);
    // Taken from the source, since after conversion to ARGB32 every image would report an alpha
    // channel.
    const bool alpha = source.hasAlphaChannel();
    const int w = img.width(), h = img.height();

    // Colour frequencies; transparent pixels count apart.
    QHash<QRgb, int> freq;
    bool anyTransparent = false;
    for (int y = 0; y < h; ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            if (alpha && qAlpha(line[x]) < 128) {
                anyTransparent = true;
                continue;
            }
            ++freq[line[x] | 0xFF000000u];
        }
    }
    std::vector<std::pair<int, QRgb>> byCount;
    for (auto it = freq.cbegin(); it != freq.cend(); ++it)
        byCount.emplace_back(it.value(), it.key());
    // Ties are broken by colour value so the palette does not depend on QHash iteration order.
    std::sort(byCount.begin(), byCount.end(), [](auto &a, auto &b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    // One slot is held back for the transparent entry.
    const int paletteSlots = anyTransparent ? 255 : 256;
    std::vector<QRgb> palette;
    for (const auto &e : byCount) {
        if (static_cast<int>(palette.size()) >= paletteSlots)
            break;
        palette.push_back(e.second);
    }
    // A fully transparent image, such as a 1x1 spacer, still gets one opaque entry.
    if (palette.empty())
        palette.push_back(0xFF000000u);
    int transparentIndex = -1;
    if (anyTransparent) {
        transparentIndex = static_cast<int>(palette.size());
        palette.push_back(0xFFFFFFFFu);
    }
    // Smallest power of two that holds the palette: 5 entries give bits 3 and an 8-entry table,
    // padded with black.
    int bits = 1;
    while ((1 << bits) < static_cast<int>(palette.size()))
        ++bits;
    const int tableSize = 1 << bits;

    QHash<QRgb, quint8> nearest;
    std::vector<quint8> indexes;
    indexes.reserve(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            if (alpha && qAlpha(line[x]) < 128) {
                indexes.push_back(static_cast<quint8>(transparentIndex));
                continue;
            }
            const QRgb c = line[x] | 0xFF000000u;
            auto it = nearest.constFind(c);
            if (it == nearest.constEnd()) {
                int best = 0, bestD = INT_MAX;
                // The transparent entry, always last, is excluded so no opaque colour maps to it.
                const int n = transparentIndex >= 0 ? transparentIndex : static_cast<int>(palette.size());
                for (int i = 0; i < n; ++i) {
                    const int d = dist(c, palette[i]);
                    if (d < bestD) {
                        bestD = d;
                        best = i;
                    }
                }
                it = nearest.insert(c, static_cast<quint8>(best));
            }
            indexes.push_back(*it);
        }
    }

    QByteArray gif("GIF89a");
    le16(gif, w);
    le16(gif, h);
    // Global colour table flag plus colour resolution and table size of bits - 1 each; bits 3
    // gives 0xA2.
    gif.append(static_cast<char>(0x80 | ((bits - 1) << 4) | (bits - 1)));
    gif.append('\0'); // background colour index
    gif.append('\0'); // pixel aspect ratio
    for (int i = 0; i < tableSize; ++i) {
        const QRgb c = i < static_cast<int>(palette.size()) ? palette[i] : 0xFF000000u;
        gif.append(static_cast<char>(qRed(c)));
        gif.append(static_cast<char>(qGreen(c)));
        gif.append(static_cast<char>(qBlue(c)));
    }
    // Written only when some pixel fell below alpha 128; it names transparentIndex as the
    // transparent entry.
    if (transparentIndex >= 0) {
        gif.append("\x21\xF9\x04\x01", 4);
        le16(gif, 0);
        gif.append(static_cast<char>(transparentIndex));
        gif.append('\0');
    }
    gif.append('\x2C');
    le16(gif, 0);
    le16(gif, 0);
    le16(gif, w);
    le16(gif, h);
    gif.append('\0');
    // GIF's minimum LZW code size is 2, so a 2-entry palette is still coded with 2.
    const int minCodeSize = std::max(2, bits);
    gif.append(static_cast<char>(minCodeSize));
    const QByteArray data = lzw(indexes, minCodeSize);
    // Data goes out in sub-blocks of up to 255 bytes, each led by its length; a zero-length block
    // ends the data and 0x3B ends the file.
    for (qsizetype i = 0; i < data.size(); i += 255) {
        const qsizetype n = std::min<qsizetype>(255, data.size() - i);
        gif.append(static_cast<char>(n));
        gif.append(data.constData() + i, n);
    }
    gif.append('\0');
    gif.append('\x3B');
    return gif;
}
