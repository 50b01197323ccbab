/*
 * Reads a picture's pixel size from its file header and fits it into a box for width and height
 * attributes. readImageInfo recognises the format from the first bytes and hands the header to
 * that format's reader, trying JPEG last. fittedImageSize shrinks the size without ever enlarging
 * it. ImageSizes remembers the result for each path behind a mutex, so that threads share one
 * cache and read each header at most once per path.
 */
#include "output/ImageDimensions.h"

#include "common/Numbers.h"
#include "output/images/HeaderBytes.h"
#include "output/images/PictureHeaders.h"
#include "platform/FileSystem.h"

#include <QIODevice>
#include <algorithm>
#include <array>

namespace zorbin {

using images::HeaderBytes;

ImageInfo readImageInfo(QIODevice &device)
{
    HeaderBytes bytes(device);
    ImageInfo result;
    if (const std::uint8_t *head = bytes.bytesAt(0, 3)) {
        const std::array<std::uint8_t, 3> first{head[0], head[1], head[2]};
        // PNG, GIF and BMP are recognised by their leading signature bytes.
        if (first[0] == 137 && first[1] == 'P' && first[2] == 'N')
            result = images::readPngInfo(bytes);
        else if (first[0] == 'G' && first[1] == 'I' && first[2] == 'F')
            result = images::readGifInfo(bytes);
        else if (first[0] == 'B' && first[1] == 'M')
            result = images::readBmpInfo(bytes);
    }
    // JPEG is searched for when no signature matched, and also when the matched reader did not
    // recognise the header.
    if (!result.recognised()) {
        if (const std::int64_t start = images::findJpegStart(bytes); start >= 0)
            result = images::readJpegInfo(bytes, start);
    }
    return result;
}

ImageInfo readImageInfo(const FileSystem &files, const QString &path)
{
    // An empty path or a file that cannot be opened gives the default ImageInfo, which is not
    // recognised.
    if (path.isEmpty())
        return {};
    auto device = files.openForReading(path);
    if (!device)
        return {};
    return readImageInfo(*device.value());
}

ImageInfo readImageInfo(const QString &path)
{
    return readImageInfo(localFileSystem(), path);
}

std::optional<QSize> fittedImageSize(const ImageInfo &info, int maxWidth, int maxHeight)
{
    if (!info.recognised() || info.width <= 0 || info.height <= 0 || maxWidth <= 0 || maxHeight <= 0)
        return std::nullopt;
    const std::int32_t width = info.width;
    const std::int32_t height = info.height;
    // A picture that already fits keeps its size and is never enlarged.
    if (width <= maxWidth && height <= maxHeight)
        return QSize(width, height);
    const double widthRatio = static_cast<double>(width) / maxWidth;
    const double heightRatio = static_cast<double>(height) / maxHeight;
    // The computed side of a very long, thin picture would round to 0 and hide it.
    auto scaled = [](double side, int limit) {
        // For example, a 1x10000 picture fitted into 100x100 would get a width of 0.01; the clamp
        // raises it to 1.
        return static_cast<int>(std::clamp<std::int64_t>(roundHalfEven(side), 1, limit));
    };
    // The larger ratio decides which side meets its limit. For 400x200 into 100x100, the ratios
    // are 4 and 2, so the width becomes 100 and the height 200/400*100 = 50. For 200x800, the
    // ratios are 2 and 8, which gives 25x100.
    if (widthRatio <= heightRatio)
        return QSize(scaled(static_cast<double>(width) / height * maxHeight, maxWidth), maxHeight);
    return QSize(maxWidth, scaled(static_cast<double>(height) / width * maxWidth, maxHeight));
}

QString imageSizeAttributes(const FileSystem &files, const QString &path, int maxWidth, int maxHeight)
{
    return ImageSizes(files).sizeAttr(path, maxWidth, maxHeight);
}

QString imageSizeAttributes(const QString &path, int maxWidth, int maxHeight)
{
    return imageSizeAttributes(localFileSystem(), path, maxWidth, maxHeight);
}

ImageSizes::ImageSizes(const FileSystem &files) : m_files(files) {}

ImageInfo ImageSizes::info(const QString &path)
{
    {
        const std::lock_guard known(m_lock);
        if (const auto found = m_known.constFind(path); found != m_known.cend())
            return found.value();
    }
    // Read outside the lock, so that two threads read two pictures at once.
    ImageInfo info;
    // A missing file is cached too, as unrecognised, so that it is not looked for again.
    const bool exists = !path.isEmpty() && m_files.fileExists(path);
    if (exists)
        info = readImageInfo(m_files, path);
    const std::lock_guard known(m_lock);
    // Another thread may have stored this path while the lock was free. The first result stays,
    // and headersRead counts each path once.
    if (!m_known.contains(path)) {
        m_known.insert(path, info);
        m_headersRead += exists ? 1 : 0;
    }
    return info;
}

int ImageSizes::headersRead() const
{
    const std::lock_guard known(m_lock);
    return m_headersRead;
}

QString ImageSizes::sizeAttr(const QString &path, int maxWidth, int maxHeight)
{
    // Zero or negative limits return before any header is read, so nothing is cached for them.
    if (maxWidth <= 0 || maxHeight <= 0)
        return {};
    const std::optional<QSize> size = fittedImageSize(info(path), maxWidth, maxHeight);
    if (!size)
        return {};
    // The leading space lets the text follow another attribute directly.
    return QStringLiteral(" width=%1 height=%2").arg(size->width()).arg(size->height());
}

} // namespace zorbin
