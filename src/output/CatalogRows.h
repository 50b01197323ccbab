#pragma once

#include "common/Status.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>
#include <memory>

namespace zorbin {

struct CatalogSettings;
class CatalogSnapshot;

// The catalog's rows taken whole once for every reader in the same run: the picture copying
// reads every row, and the pages that follow it read the same rows again. Held by whoever runs
// both (the control, for one catalog run, which takes them ahead); empty until they are taken
// ahead or a reader gives it rows, which are for a reader of the same statement on the same,
// unchanged file.
class KeptCatalogRows
{
public:
    KeptCatalogRows();
    ~KeptCatalogRows();
    KeptCatalogRows(const KeptCatalogRows &) = delete;
    KeptCatalogRows &operator=(const KeptCatalogRows &) = delete;

    // Whether rows are kept (for some statement and state of some file).
    bool isEmpty() const { return !m_snapshot; }

private:
    friend class CatalogRows;
    friend class SnapshotRows;
    // What rows are of: the working database file, its state (what tells whether it changed)
    // and the statement.
    struct Source
    {
        QString file;
        QByteArray fileState;
        QString statement;
        bool operator==(const Source &) const = default;
        // The source of `statement`'s rows in the working database file `dbFile` as it is now.
        static Source of(const QString &dbFile, const QString &statement);
    };
    Source m_source;
    std::unique_ptr<CatalogSnapshot> m_snapshot;
};

// The catalog items of a working database, in catalog order (buildCatalogStatement of the
// settings), read forward once. Used from one thread.
//
// Two kinds: from the working database's own tables the rows are taken whole at the start,
// without running the statement (CatalogSnapshot: the same rows in the same order, read in a
// fraction of the time); otherwise the statement runs, its rows read one by one, and they are
// counted by the engine over the same statement before the first is read.
class CatalogRows
{
public:
    // Opens the working database file and reads or runs the catalog statement. Fails with the
    // engine's description when the file or the statement cannot be opened. With `kept`, the
    // rows it holds for this statement and file are taken instead of read, and rows taken whole
    // go back into it when these rows are destroyed.
    static Result<std::unique_ptr<CatalogRows>> open(const QString &dbFile, const CatalogSettings &settings,
                                                     KeptCatalogRows *kept = nullptr);
    // Takes the rows whole into `kept` before their first reader, so that the reading can go
    // on beside other work. Where they cannot be taken whole, `kept` stays empty and each reader
    // runs the statement. Fails as open() does.
    static Status takeAhead(const QString &dbFile, const CatalogSettings &settings, KeptCatalogRows &kept);
    // The items of `keys` (keys the catalog statement gave), in that order, with the columns of
    // the catalog statement: another order of the catalog, or a part of it.
    static Result<std::unique_ptr<CatalogRows>>
    openInOrder(const QString &dbFile, const CatalogSettings &settings, const QStringList &keys);

    virtual ~CatalogRows() = default;
    CatalogRows(const CatalogRows &) = delete;
    CatalogRows &operator=(const CatalogRows &) = delete;

    // The number of rows.
    virtual long long count() const = 0;

    // Moves to the next row (the first at the first call). False after the last row and when
    // reading failed; status() tells the two apart.
    virtual bool next() = 0;
    virtual Status status() const = 0;

    // The position of a result column, letter case aside, or -1 when the statement has no
    // column of that name.
    virtual int column(const QString &name) const = 0;
    // A value of the current row, as Qt's SQLite driver gives it: Null, a qlonglong, a double,
    // a QString; Null for a column of -1.
    virtual QVariant value(int column) const = 0;
    virtual bool isNull(int column) const = 0;
    // A value as value().toString() gives it; a text where it is held. Valid until the next call
    // of next() or text().
    virtual QStringView text(int column) const = 0;

    // Another reader of the same rows, whose first next() gives the row at `row` (from 0) and
    // which reads on independently of this one, also on another thread while this one is read.
    // It must go before this. None where the rows are read one by one as a statement gives them.
    virtual std::unique_ptr<CatalogRows> readerAt(long long row) const = 0;
    // Moves so that the next next() gives the row at `row`: false, and nothing moves, where the
    // rows are read one by one.
    virtual bool seek(long long row) = 0;

protected:
    CatalogRows() = default;
};

} // namespace zorbin
