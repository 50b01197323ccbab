#pragma once

#include "workdb/HebrewCollation.h"
#include "workdb/WorkValue.h"

#include <span>

namespace zorbin {

// Whether rows reach a table of the working database in the order of its key: each key after
// the one before it, as the key's index orders them (numbers by value, texts by the Hebrew
// collation). Such rows go to the end of the index, one after the other.
//
// One object per writer, on the writer's thread: it remembers the last key it was shown.
class KeyOrder
{
public:
    // `position`: where the key stands in each row; -1 when the rows do not hold it.
    explicit KeyOrder(int position);

    // Whether each row's key follows the one before it, the first row's the last key shown
    // before. Rows without the key follow in any order: no index of theirs is kept in order.
    bool follows(std::span<const std::span<const WorkValue>> rows);

private:
    bool after(const WorkValue &before, const WorkValue &key) const;

    int m_position;
    WorkValue m_last; // Null before the first rows
    HebrewCollator m_collator;
};

} // namespace zorbin
