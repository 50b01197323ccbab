#pragma once

#include "pdf/PdfMarks.h"

#include <QByteArray>
#include <QByteArrayView>
#include <functional>
#include <vector>

namespace zorbin {

// The links of a finished PDF to addresses (an item's place on the site, over its name),
// appended to the file as an update: new objects, and new versions of the pages' annotation
// arrays, after the file's end, found through a cross-reference stream that leads back to the
// file's own (an incremental update, which every reader follows). The annotations go compressed
// into object streams, as the finishing puts the file's other small objects.
//
// A catalog has a link for every item: written as text here, a link costs a few dozen bytes of
// memory; made as qpdf's objects it cost 2 to 3 KB, more than the rest of the run together.
class PdfLinkUpdate
{
public:
    // What the file ends with: its trailer's entries that the update repeats or follows.
    struct Base
    {
        long long length = 0; // bytes written so far: where the update starts
        long long xref = 0;   // where its cross-reference stream starts
        long long size = 0;   // one more than its highest object number
        QByteArray root;      // the trailer's /Root, /Info and /ID as written ("2 0 R", "[<..><..>]")
        QByteArray info;      // empty when the file has none
        QByteArray id;
    };
    // A page with links: the number of its annotation array (an indirect object the file holds,
    // of generation 0), the references that array holds already, and the links to add to it.
    struct Page
    {
        long long annotations = 0;
        QByteArray kept; // "12 0 R 13 0 R", or empty
        std::vector<const PdfMarks::AddressLink *> links;
    };

    // Reads a file's trailer from its last bytes (`tail`, the end of `length` bytes written):
    // the offset after "startxref" and the cross-reference stream there. False when the tail
    // does not hold them, or they are not as qpdf writes them.
    static bool readBase(QByteArrayView tail, long long length, Base &base);

    // Writes the update through `write` (bytes to append to the file). `progress` is called
    // with the share done, 0 to 100, now and then.
    static void write(const Base &base, const std::vector<Page> &pages,
                      const std::function<void(QByteArrayView bytes)> &write,
                      const std::function<void(int percent)> &progress);
};

} // namespace zorbin
