#pragma once

#include <QString>
#include <QStringList>

namespace zorbin::bench {

// The least that any program making the catalog must do: read its input files whole and write
// files of the same number and sizes as the catalog's output, with nothing else.
struct FloorRun
{
    double seconds = 0;
    qint64 bytesRead = 0;
    qint64 bytesWritten = 0;
    qint64 filesWritten = 0;
};

// Reads every file of `inputs` (files, or folders whose files are read), then writes a copy of
// the shape of `output` (its files and the files of its subfolders, as many and as large) into
// `scratch`, which is made and removed again.
FloorRun readWriteFloor(const QStringList &inputs, const QString &output, const QString &scratch);

} // namespace zorbin::bench
