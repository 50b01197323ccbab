#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QRectF>
#include <QString>
#include <vector>

namespace zorbin {

// What a PDF catalog holds beyond what Qt draws: its outline, its links, what is drawn over its
// pages (the items' QR codes) and its document information, gathered while the pages are drawn
// and added to the file afterwards (see finishPdf). Pages are numbered from 0; areas are in the page's
// default user space (points, x to the right and y up from the page's bottom left corner; a QRectF's "top" is
// the area's lower edge).
struct PdfMarks
{
    // An entry of the outline (the reader's bookmarks).
    struct Bookmark
    {
        QString title;
        int page = 0;
    };
    // A link to a page of the file.
    struct PageLink
    {
        int page = 0;
        QRectF area;
        int target = 0;
    };
    // A link to an address (an item's place on the site, over its name).
    struct AddressLink
    {
        int page = 0;
        QRectF area;
        QByteArray address; // a URL, encoded
    };
    // Content drawn over a page's own: a zlib stream of content-stream operators that start
    // from the page's default graphics state.
    struct Overlay
    {
        int page = 0;
        QByteArray content;
    };

    QString title; // the document information: its title, author and subject
    QString author;
    QString subject;
    QDateTime created;
    QString language = QStringLiteral("he-IL");
    std::vector<Bookmark> bookmarks;
    std::vector<PageLink> pageLinks;
    std::vector<AddressLink> addressLinks;
    std::vector<Overlay> overlays;
};

} // namespace zorbin
