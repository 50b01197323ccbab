#pragma once

#include <QByteArray>
#include <QRectF>

namespace zorbin {

// The side of the square that a QR code takes on the page, its quiet zone of four modules
// included. A phone reads a code from print when the code itself is 15 mm or more; the quiet zone
// takes the largest share of the square in the smallest code that holds an address (version 2,
// 25 modules in a square of 33), so 20 mm keeps every address's code at 15 mm or more.
inline constexpr double QrCodeMillimetres = 20;

// The drawing of a QR code of `text` (error correction level M, the smallest version that
// holds it) for a PDF page's content stream: a 1-bit image mask painted black, one image
// sample a module, inline in the content (a code costs about a hundred bytes, and no object
// of its own). `box` is the square that holds the code and its quiet zone of four modules, in
// the page's default user space (points from the page's bottom left); the quiet zone is left
// as it is. The drawing saves and restores the graphics state. Empty when the text does not
// fit in a QR code (above 2,331 bytes).
QByteArray qrCodeDrawing(const QByteArray &text, const QRectF &box);

} // namespace zorbin
