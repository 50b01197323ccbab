#pragma once

#include <QByteArray>
#include <QRectF>

namespace zorbin {

// The side of the square that a QR code takes on the page, its quiet zone included: a phone
// reads such a code from print at arm's length, and its modules stay at least 2 pixels wide
// when the page is shown at 150 dpi for addresses of up to about 60 characters.
inline constexpr double QrCodeMillimetres = 16;

// The drawing of a QR code of `text` (error correction level M, the smallest version that
// holds it) for a PDF page's content stream: a 1-bit image mask painted black, one image
// sample a module, inline in the content (a code costs about a hundred bytes, and no object
// of its own). `box` is the square that holds the code and its quiet zone of four modules, in
// the page's default user space (points from the page's bottom left); the quiet zone is left
// as it is. The drawing saves and restores the graphics state. Empty when the text does not
// fit in a QR code (above about 2,300 bytes).
QByteArray qrCodeDrawing(const QByteArray &text, const QRectF &box);

} // namespace zorbin
