#pragma once

#include "common/Status.h"
#include "pdf/CatalogPdf.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace zorbin {

struct CatalogSettings;
class FileSystem;

// Whether an update has anything to do is told by what the web catalog and the PDF would hold,
// not by files' times: one hash of everything they are made of, and one of what the last
// update left in the output folder. When both are as that update recorded them, nothing is
// written or sent.

// What an update's outputs are made of, after its collection.
struct UpdateInputs
{
    QByteArray hash;     // see hashUpdateInputs()
    long long items = 0; // the catalog's items
};

// The hash of the program's version; every stored option as the store keeps it (those of the
// schedule itself and the publishing password aside); the PDF's choices; every row of the
// working database `dbFile`, table by table in key order; and the size and time of each picture
// file the items and the logo name, as the thumbnails tell a picture that changed. Fails with
// the engine's description when the working database cannot be read.
Result<UpdateInputs> hashUpdateInputs(const FileSystem &files, const CatalogSettings &settings,
                                      const QString &dbFile, const PdfChoices &choices);

// Where an update writes.
struct UpdateTargets
{
    QString siteFolder; // the web catalog's folder
    QString pdf;        // the PDF; with files per section, their record is in its folder
    bool perSection = false;
};

// The hash of what the outputs hold now: the site's files as publishing reads them (the writer's
// own aside), the PDF and, per section, the files the section record names. Fails when one is
// missing or cannot be read.
Result<QByteArray> hashUpdateOutputs(const FileSystem &files, const UpdateTargets &targets);

// What the last update that did everything left, in the output folder (UpdateRecordName).
struct UpdateRecord
{
    QByteArray inputs;
    QByteArray outputs;
    friend bool operator==(const UpdateRecord &, const UpdateRecord &) = default;
};

inline const QString UpdateRecordName = QStringLiteral(".zorbin-update");

// The record in `outputFolder` (with a separator at its end); nothing when there is none or it
// is not whole.
std::optional<UpdateRecord> readUpdateRecord(const FileSystem &files, const QString &outputFolder);
// Replaces it, whole or not at all.
Status writeUpdateRecord(FileSystem &files, const QString &outputFolder, const UpdateRecord &record);

} // namespace zorbin
