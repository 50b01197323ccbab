#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <cstring>

namespace zorbin {

// Appends `bytes` to `to` by copying them into the room made for them: for the many short
// pieces of a page or a list of names this costs a fraction of QByteArray::append(), which
// goes through the general insertion (aliasing, the tail moved aside).
inline void appendBytes(QByteArray &to, QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return;
    const qsizetype size = to.size();
    to.resize(size + bytes.size());
    std::memcpy(to.data() + size, bytes.data(), static_cast<std::size_t>(bytes.size()));
}

} // namespace zorbin
