#pragma once
// A small GIF89a writer: Qt reads GIF but cannot write it.
#include <QByteArray>
#include <QImage>

// Reduces the image to at most 256 colours (the most frequent ones, every
// other colour mapped to its nearest) and writes it as a GIF. Pixels whose
// alpha is below 128 become transparent when the image has an alpha channel.
QByteArray encodeGif(const QImage &image);
