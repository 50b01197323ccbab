/*
 * Turns picture files into thumbnail images, favicon PNGs and JPEG bytes with Qt's image reader
 * and writer. makeThumbnailImages reads the stored size first, asks the decoder for a reduced size
 * when that is still larger than needed, and then scales smoothly to the single and twice sizes.
 * Both sizes are fitted with fittedThumbnailSize from the picture's upright size, not from the
 * decoded one. Transparent pixels are laid on white before scaling. thumbnailJpeg then encodes
 * each image made.
 */
#include "web/ThumbnailImages.h"

#include "output/ImageDimensions.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

namespace zorbin {
namespace {

constexpr int JpegQuality = 80;

// A picture's transparent parts on white: JPEG has no transparency, and a browser would show
// the black that the colour values hold there.
QImage onWhite(const QImage &image)
{
    // A picture without alpha only changes format; there is nothing to lay on white.
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_RGB32);
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    painter.end();
    return flat;
}

QImage scaledTo(const QImage &image, QSize size)
{
    // Same size: the image is returned as is, without scaling.
    if (image.size() == size)
        return image;
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

QSize fittedThumbnailSize(QSize picture, QSize box)
{
    ImageInfo info;
    info.kind = ImageInfo::PNG; // any recognised kind: only the size takes part in fitting
    info.width = picture.width();
    info.height = picture.height();
    // When fitting yields nothing, the size is 1 x 1, which keeps both sides above 0.
    return fittedImageSize(info, box.width(), box.height()).value_or(QSize(1, 1));
}

std::optional<ThumbnailImages> makeThumbnailImages(const QByteArray &bytes, QSize box)
{
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return std::nullopt;
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    // The size as stored, before the EXIF turn is applied.
    QSize upright = reader.size();
    if (upright.isValid() && !upright.isEmpty()) {
        // The decoder scales the picture as it is stored; the turn comes after.
        const bool turned = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
        // A quarter turn swaps the sides, so the upright size is the stored size transposed.
        if (turned)
            upright.transpose();
        // Example: box 200 x 150 and an upright picture of 4000 x 3000. Twice the box is 400 x
        // 300, which the picture fits at 400 x 300, so the decoder is asked for 800 x 600. For a
        // turned picture that size is transposed back to the stored orientation.
        const QSize decoded = fittedThumbnailSize(upright, box * 2) * 2;
        // Only a size smaller on both sides is asked for, so the decoder never enlarges.
        if (decoded.width() < upright.width() && decoded.height() < upright.height())
            reader.setScaledSize(turned ? decoded.transposed() : decoded);
    }
    const QImage image = reader.read();
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return std::nullopt;
    // When the reader could not tell the size in advance, the decoded image, already turned, gives
    // it.
    if (!upright.isValid() || upright.isEmpty())
        upright = image.size();
    const QImage flat = onWhite(image);
    // Fitted from the picture's own size, as the classic pages fit it, not from the decoded one.
    const QSize single = fittedThumbnailSize(upright, box);
    const QSize twice = fittedThumbnailSize(upright, box * 2);
    ThumbnailImages made;
    made.single = scaledTo(flat, single);
    // A picture that fits the box unchanged, such as 150 x 100 in 200 x 150, has equal sizes and
    // gets no twice image.
    if (twice != single)
        made.twice = scaledTo(flat, twice);
    return made;
}

QByteArray makeIconPng(const QByteArray &bytes, int side, bool opaque)
{
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QImage picture = reader.read();
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0)
        return {};
    // boundedTo keeps a small picture at most twice its size: a 32 x 32 picture for a side of 180
    // becomes 64 x 64 and is drawn at offset 58.
    const QImage fitted = picture.scaled(QSize(side, side).boundedTo(picture.size() * 2), Qt::KeepAspectRatio,
                                         Qt::SmoothTransformation);
    QImage icon(side, side, QImage::Format_ARGB32_Premultiplied);
    icon.fill(opaque ? Qt::white : Qt::transparent);
    QPainter painter(&icon);
    painter.drawImage((side - fitted.width()) / 2, (side - fitted.height()) / 2, fitted);
    painter.end();
    QByteArray png;
    QBuffer out(&png);
    // A failed open or PNG encoding gives empty bytes, as a failed decode does.
    if (!out.open(QIODevice::WriteOnly) || !icon.save(&out, "PNG"))
        return {};
    return png;
}

QByteArray thumbnailJpeg(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return {};
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(JpegQuality);
    writer.setProgressiveScanWrite(true);
    if (!writer.write(image))
        return {};
    return bytes;
}

} // namespace zorbin
