#pragma once

#include "common/Status.h"

#include <QString>
#include <QStringList>

namespace zorbin {

class FileSystem;
struct Section;

// The file of a section's own PDF: "<sort code> <name>.pdf", the code alone for a group without
// a name, the section's title for the items without a group. A character that some file system
// refuses (/ \ : * ? " < > |, control characters) becomes "_", and the name does not end in a
// space or a dot.
QString sectionFileName(const Section &section);

// The record, in the folder of the section files, of the files the last run wrote there, so
// that the next run removes those of groups that no longer exist and nothing else.
inline const QString SectionRecordName = QStringLiteral(".zorbin-pdf-sections");

// The names the record in `folder` holds; none when there is no record.
QStringList readSectionRecord(const FileSystem &files, const QString &folder);

// After a run that wrote the section files `written` (names) into `folder`: removes the files
// the record names that this run did not write, then records `written`. A file that cannot be
// removed stays on the record, and the failure names it.
Status replaceSectionRecord(FileSystem &files, const QString &folder, const QStringList &written);

} // namespace zorbin
