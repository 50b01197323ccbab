#include "publish/LocalSite.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <map>

namespace zorbin {
namespace {

Result<PublishedFile> contentOf(const QString &file)
{
    QFile source(file);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!source.open(QIODevice::ReadOnly) || !hash.addData(&source))
        return Status::fault(QStringLiteral("לא ניתן לקרוא את הקובץ %1 כדי לפרסם אותו: %2.")
                                 .arg(QDir::toNativeSeparators(file), source.errorString()));
    return PublishedFile{source.size(),
                         hash.result().toBase64(QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals)};
}

bool isLeftOut(const QString &path, const QStringList &leftOut)
{
    return std::any_of(leftOut.begin(), leftOut.end(),
                       [&](const QString &out) { return path == out || path.startsWith(out + u'/'); });
}

bool sendable(const QString &path)
{
    return std::none_of(path.begin(), path.end(),
                        [](QChar c) { return c.category() == QChar::Other_Control; });
}

} // namespace

Result<std::vector<LocalFile>> readLocalFiles(const PublishSource &source)
{
    const QDir site(source.siteFolder);
    if (!QFileInfo(source.siteFolder).isDir())
        return Status::fault(QStringLiteral("אין קטלוג אינטרנט לפרסום: התיקייה %1 אינה קיימת.")
                                 .arg(QDir::toNativeSeparators(source.siteFolder)));
    std::map<QString, QString> files; // path on the host -> local file
    QDirIterator found(source.siteFolder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
    while (found.hasNext()) {
        const QString file = found.next();
        const QString path = site.relativeFilePath(file);
        if (!isLeftOut(path, source.leftOut) && !isPublishingFile(path))
            files[path] = file;
    }
    if (!source.pdf.isEmpty())
        files[QFileInfo(source.pdf).fileName()] = source.pdf;

    std::vector<LocalFile> local;
    local.reserve(files.size());
    for (const auto &[path, file] : files) {
        if (!sendable(path))
            return Status::fault(QStringLiteral("לא ניתן לפרסם את הקובץ %1: שמו כולל תו בקרה. שנו את שמו.")
                                     .arg(QDir::toNativeSeparators(file)));
        auto content = contentOf(file);
        if (!content)
            return content.status();
        local.push_back({path, file, std::move(content).value()});
    }
    return local;
}

} // namespace zorbin
