#pragma once

#include "common/Status.h"
#include "platform/BlockFile.h"
#include "platform/FileSystem.h"

#include <QByteArray>
#include <QString>
#include <memory>

namespace zorbin {

// A text file of the web catalog, in UTF-8 (every character as it is, none as a reference),
// saved whole or not at all (FileSystem::replaceWhole): until close() an older file of that
// name stays as it was, and a file destroyed without close() leaves it so.
//
// Bytes are handed to the file in large blocks (see BlockFile for failures).
class SiteFile
{
public:
    // Starts the file through `files`; close() puts it in the place of one of that name.
    static Result<std::unique_ptr<SiteFile>> create(FileSystem &files, const QString &path);

    void write(QStringView text);
    // A working-database value: markup characters go in as their references.
    void writeEscaped(QStringView text);
    // Bytes that are already UTF-8, such as the parts of a page prepared once a run.
    void writeBytes(QByteArrayView bytes);

    // Writes what is held and puts the file in place: the first failure, if any.
    Status close();

private:
    SiteFile(std::unique_ptr<FileReplacement> replacement, QString path);

    std::unique_ptr<FileReplacement> m_replacement;
    BlockFile m_file;
};

} // namespace zorbin
