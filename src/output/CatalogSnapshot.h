#pragma once

#include "common/Status.h"

#include <QByteArray>
#include <QStringView>
#include <QVariant>
#include <memory>
#include <optional>
#include <vector>

namespace zorbin {

struct CatalogColumn;
struct CatalogSettings;
class WorkDatabase;

// The rows of the catalog statement (buildCatalogStatement) read whole into memory, in catalog
// order, without running the statement: the items with one statement over tItems, each
// looked-up value by walking its table and tItems side by side in the order of their primary
// keys (instead of searching the key's index for every item), and the order by name through
// sort keys (one per item instead of a comparison of two names at every step of the sort).
// The rows, their values and their order are the statement's, ties included: items of equal
// names stay in the order of the table, as the engine's sort keeps them.
//
// It holds only where the tables are the working database's own (isOwnTable); elsewhere take()
// declines and the statement itself is to be run.
class CatalogSnapshot
{
public:
    // The rows with the columns catalogColumns() lists. A read the engine refuses is a fault,
    // with its words.
    static Attempt<std::unique_ptr<CatalogSnapshot>> take(WorkDatabase &database,
                                                          const CatalogSettings &settings);

    long long rowCount() const { return static_cast<long long>(m_rows); }
    const std::vector<QString> &columnNames() const { return m_names; }

    // The values of the row at `position` in catalog order, as SqliteRows gives them.
    bool isNull(long long position, int column) const;
    bool isText(long long position, int column) const;
    QVariant value(long long position, int column) const;
    // A value that is a text; empty for another.
    QStringView text(long long position, int column) const;

    // A value as read: Null, a whole number, a floating-point number or a text (UTF-16, in
    // m_texts). Public for the loading code in the source file.
    struct Value
    {
        enum Type : quint8 { Null, Integer, Real, Text };
        Type type = Null;
        quint32 length = 0; // of a text
        union {
            qint64 integer;
            double real;
            const char16_t *characters; // of a text
        };
        Value() : integer(0) {}
    };

private:
    CatalogSnapshot() = default;
    friend class SnapshotLoader;

    const Value &at(long long position, int column) const;

    std::vector<QString> m_names;
    std::size_t m_width = 0;
    std::vector<Value> m_values; // row by row, in catalog order
    // The texts of the values, in blocks that stay where they are; a text that many rows show
    // (a picture, a currency) is held once.
    std::vector<std::unique_ptr<char16_t[]>> m_texts;
    std::size_t m_rows = 0;
};

} // namespace zorbin
