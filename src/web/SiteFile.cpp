/*
 * Couples the FileReplacement that FileSystem::replaceWhole returns with a BlockFile over its
 * device. Writes go to the block file. close() finishes the block file and then commits the
 * replacement, or cancels it if finishing failed.
 */
#include "web/SiteFile.h"

#include "output/FileNaming.h"

namespace zorbin {

Result<std::unique_ptr<SiteFile>> SiteFile::create(FileSystem &files, const QString &path)
{
    auto replacement = files.replaceWhole(path);
    if (!replacement)
        return replacement.status();
    // The constructor is private, so the object is made with new rather than make_unique.
    return std::unique_ptr<SiteFile>(new SiteFile(std::move(replacement).value(), path));
}

SiteFile::SiteFile(std::unique_ptr<FileReplacement> replacement, QString path)
    : m_replacement(std::move(replacement)), m_file(m_replacement->device(), std::move(path))
{}

Status SiteFile::close()
{
    if (const Status finished = m_file.finish(); !finished) {
        // Canceling keeps a file whose writing failed from replacing the old one.
        m_replacement->cancel();
        return finished;
    }
    return m_replacement->commit();
}

void SiteFile::write(QStringView text)
{
    m_file.append(text.toUtf8());
}

void SiteFile::writeEscaped(QStringView text)
{
    // escapeHtml takes a QString, hence the copy.
    write(escapeHtml(text.toString()));
}

void SiteFile::writeBytes(QByteArrayView bytes)
{
    m_file.append(bytes);
}

} // namespace zorbin
