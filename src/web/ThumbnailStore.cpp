/*
 * Keeps a site's pictures folder of thumbnails and favicons in step with the pictures its pages
 * use. open() makes the folder and loads the earlier cache record. thumbnailOf() then looks a
 * picture up first among those already used in this run, then in the earlier record by size and
 * time, and only otherwise reads and decodes it through make(). Every thumbnail handed out passes
 * through use(), which puts its entry in m_used and its file names in m_usedFiles. saveRecord()
 * and removeUnused() read those two sets, so they belong after every thumbnailOf(), placeholder()
 * and iconsOf() call of a run.
 */
#include "web/ThumbnailStore.h"

#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "web/SiteNames.h"
#include "web/ThumbnailImages.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace zorbin {
namespace {

const QString PlaceholderName = QStringLiteral("placeholder.svg");
const QString JpegExtension = QStringLiteral(".jpg");
const QString TwiceSuffix = QStringLiteral("-2x.jpg");
// make() and iconsOf() cut their names to this length, and isThumbnailName expects it, so files
// named with another length are left alone by removeUnused.
constexpr qsizetype NameLength = 20; // hexadecimal digits: 80 bits, no two pictures of a shop collide

// A light grey box that stretches to any size the page gives it.
constexpr QByteArrayView PlaceholderSvg =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\" viewBox=\"0 0 100 100\" "
    "preserveAspectRatio=\"none\"><rect width=\"100\" height=\"100\" fill=\"#eeeeee\" stroke=\"#cccccc\" "
    "stroke-width=\"2\"/></svg>\n";

// Everything that makes two thumbnails of the same bytes differ. A change of the making that
// changes the pictures must change this text, so that old thumbnails are not taken for new.
QString recipeOf(QSize box)
{
    // The box is part of the text, so one picture fitted into two boxes gets two keys and two
    // names.
    return QStringLiteral("jpeg quality 80 progressive, upright, on white, box %1x%2, 1x and 2x")
        .arg(box.width())
        .arg(box.height());
}

QString hashOf(QByteArrayView first, QByteArrayView second)
{
    // Gives SHA-1 of the two parts with a newline between them, as 40 lowercase hexadecimal
    // characters; callers pass the recipe first.
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(first);
    hash.addData("\n");
    hash.addData(second);
    return QString::fromLatin1(hash.result().toHex());
}

// The two favicons, each by its side and the end of its name.
const struct
{
    int side;
    bool opaque;
    const char *suffix;
} Icons[] = {{32, false, "-32.png"}, {180, true, "-180.png"}};
// A change of the icons' making must change this text (see recipeOf).
const QByteArrayView IconRecipe = "png icons 32 transparent and 180 on white, centred, upright";

bool isThumbnailName(const QString &name)
{
    // Matches only names this store makes: NameLength hexadecimal digits, then .jpg, -2x.jpg,
    // -32.png or -180.png. The placeholder does not match, so removeUnused tests it apart.
    static const QRegularExpression pattern(
        QStringLiteral("^[0-9a-f]{%1}((-2x)?\\.jpg|-32\\.png|-180\\.png)$").arg(NameLength));
    return pattern.match(name).hasMatch();
}

} // namespace

bool Thumbnail::isPlaceholder() const
{
    // Compares against the slash and name that placeholder() puts at the end of file.
    return file.endsWith(QLatin1Char('/') + PlaceholderName);
}

Result<std::unique_ptr<ThumbnailStore>> ThumbnailStore::open(FileSystem &files, const QString &siteFolder)
{
    const QString folder = withTrailingSeparator(siteFolder) + site::PicturesFolderName;
    if (const Status made = files.makeFolder(folder); !made)
        return made;
    // The constructor is private, so std::make_unique cannot reach it and plain new is used.
    std::unique_ptr<ThumbnailStore> store(new ThumbnailStore(files, withTrailingSeparator(folder)));
    // Read once here and never changed afterwards, so entries used in this run are looked up in
    // m_used.
    store->m_earlier = readThumbnailRecord(files, store->m_folder + site::ThumbnailRecordName);
    return store;
}

ThumbnailStore::ThumbnailStore(FileSystem &files, QString folder)
    : m_files(files), m_folder(std::move(folder))
{}

Result<Thumbnail> ThumbnailStore::thumbnailOf(const QString &source, QSize box)
{
    const QString recipe = recipeOf(box);
    // The key mixes the recipe with the source path, so a picture used twice in one run is served
    // from m_used without even a look at its file.
    const QString key = hashOf(recipe.toUtf8(), source.toUtf8());
    if (const auto used = m_used.constFind(key); used != m_used.cend())
        return use(key, used.value());
    // Size and time are taken before the file is read and stored with a new entry, so a file
    // changed after this point is seen as changed on the next run.
    const QFileInfo info(source);
    const qint64 bytes = info.size();
    const qint64 modified = info.lastModified().toMSecsSinceEpoch();
    // An earlier entry counts only when size and time match exactly and its files are still there.
    // A placeholder entry has an empty name and passes filesExist, so an undecodable file stays a
    // placeholder until it changes.
    if (const auto known = m_earlier.constFind(key); known != m_earlier.cend() && known->bytes == bytes &&
                                                     known->modified == modified && filesExist(known.value()))
        return use(key, known.value());

    auto file = m_files.openForReading(source);
    if (!file)
        return placeholder(box); // not recorded: it may be readable next time without changing
    auto made = make(source, file.value()->readAll(), recipe, box);
    if (!made)
        return made.status();
    // make() leaves these at zero; they come from the values read above.
    made->bytes = bytes;
    made->modified = modified;
    return use(key, made.value());
}

Result<RecordedThumbnail> ThumbnailStore::make(const QString &source, const QByteArray &bytes,
                                               const QString &recipe, QSize box)
{
    // Counted before decoding, so a picture that fails to decode is counted too.
    ++m_decoded;
    RecordedThumbnail entry;
    const std::optional<ThumbnailImages> images = makeThumbnailImages(bytes, box);
    // An undecodable picture gets an entry with an empty name and the box as its size. use() then
    // serves the placeholder, and the entry is recorded, so the picture is not decoded again while
    // it is unchanged.
    if (!images) {
        entry.size = box;
        return entry;
    }
    // The name hashes the picture's bytes, not its path, so two paths with equal bytes share one
    // file.
    entry.name = hashOf(recipe.toUtf8(), bytes).left(NameLength);
    entry.size = images->single.size();
    entry.twice = !images->twice.isNull();
    // An empty JPEG fails the whole call instead of falling back to the placeholder.
    const auto write = [&](const QImage &image, const QString &fileName) {
        const QByteArray jpeg = thumbnailJpeg(image);
        if (jpeg.isEmpty())
            return Status::fault(QStringLiteral("לא ניתן להקטין את התמונה %1: המקודד של JPEG חסר במערכת.")
                                     .arg(QDir::toNativeSeparators(source)));
        return writeFile(fileName, jpeg);
    };
    // The 1x file is written before the 2x one. If either fails, no entry is returned, so nothing
    // is recorded for the picture.
    if (const Status written = write(images->single, entry.name + JpegExtension); !written)
        return written;
    if (entry.twice) {
        if (const Status written = write(images->twice, entry.name + TwiceSuffix); !written)
            return written;
    }
    return entry;
}

Result<Thumbnail> ThumbnailStore::placeholder(QSize box)
{
    // The placeholder file is written only the first time this store uses it; later calls just
    // build the Thumbnail.
    if (!m_usedFiles.contains(PlaceholderName)) {
        if (const Status written = writeFile(PlaceholderName, PlaceholderSvg.toByteArray()); !written)
            return written;
        m_usedFiles.insert(PlaceholderName);
    }
    const QString file = site::PicturesFolderName + QLatin1Char('/') + PlaceholderName;
    // The placeholder has no 2x file, and the box given becomes its size.
    return Thumbnail{file, QString(), box};
}

Result<std::optional<SiteIcons>> ThumbnailStore::iconsOf(const QString &source)
{
    auto file = m_files.openForReading(source);
    // An unreadable logo gives no icons rather than a failure.
    if (!file)
        return std::optional<SiteIcons>();
    const QByteArray bytes = file.value()->readAll();
    // Icons have no record: a file already present under its byte-derived name is reused without
    // decoding.
    const QString name = hashOf(IconRecipe, bytes).left(NameLength);
    QStringList files;
    for (const auto &icon : Icons) {
        const QString fileName = name + QLatin1String(icon.suffix);
        if (!m_files.fileExists(m_folder + fileName)) {
            ++m_decoded;
            const QByteArray png = makeIconPng(bytes, icon.side, icon.opaque);
            // An icon written before this point stays on disk, but it is not marked used.
            if (png.isEmpty())
                return std::optional<SiteIcons>();
            if (const Status written = writeFile(fileName, png); !written)
                return written;
        }
        files << fileName;
    }
    const QString folder = site::PicturesFolderName + QLatin1Char('/');
    // Names are marked used only once both icons exist; files keeps the order of Icons, 32 first
    // and 180 second.
    for (const QString &fileName : files)
        m_usedFiles.insert(fileName);
    return std::optional(SiteIcons{folder + files[0], folder + files[1]});
}

Result<Thumbnail> ThumbnailStore::use(const QString &key, const RecordedThumbnail &entry)
{
    // Recorded before the empty-name case, so placeholder entries are saved too.
    m_used.insert(key, entry);
    if (entry.name.isEmpty())
        return placeholder(entry.size);
    const QString folder = site::PicturesFolderName + QLatin1Char('/');
    Thumbnail thumbnail{folder + entry.name + JpegExtension, QString(), entry.size};
    // Bare file names, in the same form removeUnused lists them in the folder.
    m_usedFiles.insert(entry.name + JpegExtension);
    if (entry.twice) {
        thumbnail.twiceFile = folder + entry.name + TwiceSuffix;
        m_usedFiles.insert(entry.name + TwiceSuffix);
    }
    return thumbnail;
}

bool ThumbnailStore::filesExist(const RecordedThumbnail &entry) const
{
    // An entry without a name has no thumbnail files; its placeholder is written when it is used.
    if (entry.name.isEmpty())
        return true;
    return m_files.fileExists(m_folder + entry.name + JpegExtension) &&
           (!entry.twice || m_files.fileExists(m_folder + entry.name + TwiceSuffix));
}

Status ThumbnailStore::writeFile(const QString &name, const QByteArray &bytes)
{
    auto file = m_files.replaceWhole(m_folder + name);
    if (!file)
        return file.status();
    (void)file.value()->device().write(bytes); // a write that fails fails the commit
    return file.value()->commit();
}

Status ThumbnailStore::saveRecord(bool keepUnused)
{
    // Entries of this run come first, so an entry remade now replaces the earlier one under the
    // same key.
    ThumbnailRecord record = m_used;
    if (keepUnused) {
        for (auto entry = m_earlier.cbegin(); entry != m_earlier.cend(); ++entry) {
            if (!record.contains(entry.key()))
                record.insert(entry.key(), entry.value());
        }
    }
    return writeThumbnailRecord(m_files, m_folder + site::ThumbnailRecordName, record);
}

Status ThumbnailStore::removeUnused()
{
    for (const QString &name : m_files.fileNames(m_folder)) {
        // Keeps files that are not the store's own and those used in this run. The first failed
        // removal ends the loop and leaves the remaining files.
        if ((!isThumbnailName(name) && name != PlaceholderName) || m_usedFiles.contains(name))
            continue;
        if (const Status removed = m_files.removeFile(m_folder + name); !removed)
            return removed;
    }
    return Status::ok();
}

} // namespace zorbin
