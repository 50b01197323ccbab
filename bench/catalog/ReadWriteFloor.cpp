/*
 * Measures a floor for the catalog run. It lists the input files and the output's file sizes, then
 * times plain reads of the inputs and writes of same-sized files into a scratch folder, with one
 * 64 KiB buffer throughout. Listing and folder making happen before the timer starts, so only the
 * reading and writing are measured.
 */
#include "ReadWriteFloor.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace zorbin::bench {
namespace {

constexpr qint64 BlockSize = 64 * 1024;

QStringList filesOf(const QString &path)
{
    // A plain file stands for itself; a missing path also comes back as a single entry, whose open
    // then fails and is skipped.
    if (!QFileInfo(path).isDir())
        return {path};
    QStringList files;
    QDirIterator it(path, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

} // namespace

FloorRun readWriteFloor(const QStringList &inputs, const QString &output, const QString &scratch)
{
    // The names and sizes to write, and the files to read, are listed before the clock starts.
    QStringList reads;
    for (const QString &input : inputs)
        reads << filesOf(input);
    struct Written
    {
        QByteArray path;
        qint64 size;
    };
    std::vector<Written> writes;
    const QDir outputDir(output);
    QStringList folders{scratch};
    for (const QString &file : filesOf(output)) {
        // The copy keeps the file's path relative to output, so out/a/p1.html goes to
        // scratch/a/p1.html.
        const QString copy = scratch + QLatin1Char('/') + outputDir.relativeFilePath(file);
        // Each parent folder is listed once, so all of them can be made before timing.
        if (!folders.contains(QFileInfo(copy).absolutePath()))
            folders << QFileInfo(copy).absolutePath();
        writes.push_back({copy.toLocal8Bit(), QFileInfo(file).size()});
    }
    // Emptied first so that files left by an earlier call do not remain.
    QDir(scratch).removeRecursively();
    for (const QString &folder : folders)
        QDir().mkpath(folder);

    FloorRun run;
    std::vector<char> block(BlockSize, 'x');
    QElapsedTimer timer;
    timer.start();
    for (const QString &file : reads) {
        const int fd = open(file.toLocal8Bit().constData(), O_RDONLY);
        // got starts at 1 only to enter the loop, which ends on end of file (0) or an error (-1);
        // an error adds nothing to bytesRead, and a file that cannot be opened is skipped.
        for (ssize_t got = 1; fd >= 0 && got > 0;) {
            got = read(fd, block.data(), block.size());
            run.bytesRead += got > 0 ? got : 0;
        }
        if (fd >= 0)
            close(fd);
    }
    for (const Written &file : writes) {
        const int fd = open(file.path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0)
            qFatal("cannot write %s", file.path.constData());
        // A short write subtracts only what it wrote and loops again; a 150 KiB file takes writes
        // of 64, 64 and 22 KiB.
        for (qint64 left = file.size; left > 0;) {
            const ssize_t put = write(fd, block.data(), static_cast<size_t>(std::min(left, BlockSize)));
            if (put <= 0)
                qFatal("cannot write %s", file.path.constData());
            left -= put;
            run.bytesWritten += put;
        }
        close(fd);
        ++run.filesWritten;
    }
    run.seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    // The scratch copy is removed after the clock has stopped, so its cost is not counted.
    QDir(scratch).removeRecursively();
    return run;
}

} // namespace zorbin::bench
