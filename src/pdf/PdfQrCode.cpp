#include "pdf/PdfQrCode.h"

#include "pdf/QrCode.h"

namespace zorbin {
namespace {

constexpr int QuietModules = 4;

QByteArray number(double value)
{
    return QByteArray::number(value, 'f', 3);
}

} // namespace

QByteArray qrCodeDrawing(const QByteArray &text, const QRectF &box)
{
    const std::optional<QrCode> code = QrCode::encode(text);
    if (!code)
        return {};
    const int modules = code->width();
    const double module = box.width() / (modules + 2 * QuietModules);
    const double side = module * modules;
    // The image's unit square is mapped onto the code without its quiet zone; the image's first
    // row is its top.
    QByteArray drawing =
        "q 0 g " + number(side) + " 0 0 " + number(side) + ' ' + number(box.left() + QuietModules * module) +
        ' ' + number(box.top() + QuietModules * module) + " cm\nBI /W " + QByteArray::number(modules) +
        " /H " + QByteArray::number(modules) + " /IM true /D [1 0] /F /AHx ID\n";
    // A set sample (1, through the decode array) paints: a dark module. ASCII hex keeps "EI"
    // out of the data, so that every reader finds the image's end.
    static constexpr char Hex[] = "0123456789ABCDEF";
    for (int y = 0; y < modules; ++y) {
        for (int x = 0; x < modules; x += 8) {
            unsigned byte = 0;
            for (int bit = 0; bit < 8; ++bit) {
                const bool dark = x + bit < modules && code->isDark(x + bit, y);
                byte = byte << 1 | (dark ? 1U : 0U);
            }
            drawing += Hex[byte >> 4];
            drawing += Hex[byte & 15];
        }
    }
    drawing += ">\nEI Q\n";
    return drawing;
}

} // namespace zorbin
