#pragma once

#include "platform/ValueFormat.h"

#include <QByteArray>
#include <vector>

namespace zorbin {

struct Section;
struct SiteIcons;
struct SiteLayout;
struct Thumbnail;

// What the parts of every page of one run are made from, beside the layout.
struct PageFrame
{
    const Thumbnail *logo = nullptr;  // the logo, shown in the top band; the previews' picture; null for none
    const SiteIcons *icons = nullptr; // the favicons; null for none
    bool feed = false;                // the site has a product feed
    Separators separators;            // the order list writes its amounts with these
    // The site's own files as the pages refer to them: each name with a mark of its contents
    // ("site.css?v=<hash>"), so that no browser takes a file of an earlier run from its cache.
    QByteArray styleFile;
    QByteArray scriptFile;
    QByteArray orderFile; // with orders only
    QByteArray indexFile;
};

// The parts of a site page around its items, in UTF-8. Titles go in as typed (they may hold
// markup on purpose); section titles come from the working database and are escaped. Every
// reference but the absolute addresses of the sharing tags is a bare file name of the folder.

// From the document's start to where the section list goes: the head (with the description,
// the Open Graph and Twitter card tags, the favicons, the feed), the top band with the titles and
// the logo, the start of the main part with the bar that holds the search box and, with
// orders, the order button.
QByteArray pageStart(const SiteLayout &layout, const PageFrame &frame, long long page);

// The list of the sections, each a link to its heading on the page where it starts.
QByteArray sectionList(const std::vector<Section> &sections, long long itemsPerPage);

// After the section list: the places of the search results, and the start of the items.
QByteArray itemsStart();

// The start of a section on a page: its heading and the start of its grid.
QByteArray sectionStart(const Section &section);

// From after the items' last grid to the document's end: the end of the main part, the links to
// the previous and next pages and to pages by number (the first, the last and those near this
// one), and the bottom band with the link to the feed.
QByteArray pageEnd(const SiteLayout &layout, const PageFrame &frame, long long page, long long pageCount);

// The page (from 1) that shows the site's item at `place` (from 0).
long long pageOfItem(long long place, long long itemsPerPage);

} // namespace zorbin
