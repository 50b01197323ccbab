/*
 * Names a section's own PDF file, and keeps a record file in the section folder that lists the
 * files a run wrote there. readSectionRecord reads that record. replaceSectionRecord first reads
 * it and removes each listed file this run did not write. It then rewrites the record through an
 * all-or-nothing replacement, so an interrupted save leaves the old record whole.
 */
#include "pdf/SectionFiles.h"

#include "output/CatalogSections.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"

namespace zorbin {
namespace {

bool refused(QChar c)
{
    // Besides the nine listed signs, every code below 0x20 and DEL (0x7f) is replaced.
    return c.unicode() < 0x20 || c.unicode() == 0x7f || QStringView(u"/\\:*?\"<>|").contains(c);
}

} // namespace

QString sectionFileName(const Section &section)
{
    // Group 3 named "A/B" gives "3 A_B.pdf", group 3 without a name gives "3.pdf", and no group
    // gives the title.
    QString name = !section.group ? section.title
                   : section.name.isEmpty()
                       ? QString::number(*section.group)
                       : QString::number(*section.group) + QLatin1Char(' ') + section.name;
    for (QChar &c : name) {
        if (refused(c))
            c = QLatin1Char('_');
    }
    name = name.trimmed();
    // The second trim removes the spaces that the chopped dots uncover: "Item ." trims to itself,
    // loses the dot to "Item ", then trims to "Item".
    while (name.endsWith(QLatin1Char('.')))
        name.chop(1);
    return name.trimmed() + QStringLiteral(".pdf");
}

QStringList readSectionRecord(const FileSystem &files, const QString &folder)
{
    auto record = files.openForReading(withTrailingSeparator(folder) + SectionRecordName);
    if (!record)
        return {};
    // Empty lines are skipped, so the newline that replaceSectionRecord writes after the last name
    // yields no empty name.
    return QString::fromUtf8(record.value()->readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

Status replaceSectionRecord(FileSystem &files, const QString &folder, const QStringList &written)
{
    const QString prefix = withTrailingSeparator(folder);
    // Names whose removal fails are appended to the names written, so the next run tries them
    // again.
    QStringList kept = written;
    Status removal = Status::ok();
    for (const QString &name : readSectionRecord(files, folder)) {
        // Only a plain name of this folder, never a path the record was made to hold.
        if (written.contains(name) || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
            !files.fileExists(prefix + name))
            continue;
        if (const Status removed = files.removeFile(prefix + name); !removed) {
            kept << name;
            // Only the first removal failure is kept; removing the other names goes on.
            if (removal)
                removal = removed;
        }
    }
    auto record = files.replaceWhole(prefix + SectionRecordName);
    if (!record)
        return record.status();
    // One name a line, ending in a newline; with nothing kept the record is a lone newline and
    // reads back as no names.
    record.value()->device().write(kept.join(QLatin1Char('\n')).toUtf8() + '\n');
    if (const Status committed = record.value()->commit(); !committed)
        return committed;
    // A failure to save the record wins; otherwise the first failed removal is reported, even
    // though the record was saved.
    return removal;
}

} // namespace zorbin
