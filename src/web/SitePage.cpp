/*
 * Builds the HTML of one catalog page as UTF-8 pieces that the caller joins in order: pageStart,
 * sectionList, itemsStart, then sectionStart before each section's items, then pageEnd. The pieces
 * open elements that later pieces close. itemsStart leaves the catalog div open, and pageEnd
 * closes only that div and main, so the caller must close each section's grid div and section
 * element itself. Every piece is made from the same SiteLayout and PageFrame and keeps no state
 * between calls. The section ids and the links to them both come from sectionAnchor, so they
 * always agree.
 */
#include "web/SitePage.h"

#include "output/CatalogSections.h"
#include "output/FileNaming.h"
#include "web/SiteLayout.h"
#include "web/SiteNames.h"
#include "web/ThumbnailStore.h"

#include <algorithm>

namespace zorbin {
namespace {

// The pages linked by number on each side of the current one.
constexpr long long NearbyPages = 2;

QByteArray utf8(const QString &text)
{
    return text.toUtf8();
}

// The id of a section's heading: "s-" and the code, or "s-none".
QByteArray sectionAnchor(const Section &section)
{
    // Both sectionList, for its links, and sectionStart, for its ids, go through here, so a change
    // of form must keep them the same; for example, group 7 gives "s-7".
    return section.group ? "s-" + QByteArray::number(*section.group) : QByteArray("s-none");
}

// For text that goes into markup or an attribute value: it is HTML-escaped first, then encoded.
QByteArray escaped(const QString &text)
{
    return utf8(escapeHtml(text));
}

// The document title: the catalog's name, and the page's number after the first.
QString documentTitle(const SiteLayout &layout, long long page)
{
    QString title = layout.sharing.title;
    // Page 1 keeps the bare title; page 3 gets the Hebrew word for page and the number 3 after it.
    if (page > 1)
        title += QStringLiteral(" - עמוד ") + QString::number(page);
    return title;
}

// The width and height come from the thumbnail's size, so the browser reserves the picture's space
// before it loads. srcset is written only when a twice-size file exists, and offers it to screens
// of two pixels a point.
QByteArray pictureElement(const Thumbnail &picture, const QByteArray &className, const QByteArray &alt)
{
    QByteArray element =
        "<img class=\"" + className + "\" alt=\"" + alt + "\" src=\"" + utf8(picture.file) + '"';
    if (!picture.twiceFile.isEmpty())
        element += " srcset=\"" + utf8(picture.file) + " 1x, " + utf8(picture.twiceFile) + " 2x\"";
    return element + " width=\"" + QByteArray::number(picture.size.width()) + "\" height=\"" +
           QByteArray::number(picture.size.height()) + "\">";
}

// rel is written only when given; pageEnd passes "prev" and "next" for the neighbouring pages and
// nothing for the numbered links.
QByteArray pageLink(long long page, const QByteArray &text, const QByteArray &rel = {})
{
    QByteArray link = "<a href=\"" + utf8(site::pageFileName(page)) + '"';
    if (!rel.isEmpty())
        link += " rel=\"" + rel + '"';
    return link + '>' + text + "</a>";
}

// attribute and name are fixed literals and go in as they are; only the content is escaped.
QByteArray meta(const char *attribute, const char *name, const QString &content)
{
    return QByteArray("<meta ") + attribute + "=\"" + name + "\" content=\"" + escaped(content) + "\">\n";
}

// The description for search engines, and the tags that chat programs and social sites read to
// show a link's preview. Addresses there must be absolute: only with the site's address.
QByteArray sharingTags(const SiteLayout &layout, const PageFrame &frame, long long page)
{
    const SiteSharing &sharing = layout.sharing;
    const QString title = documentTitle(layout, page);
    QByteArray tags = meta("name", "description", sharing.description);
    tags += meta("property", "og:type", QStringLiteral("website"));
    tags += meta("property", "og:locale", QStringLiteral("he_IL"));
    tags += meta("property", "og:site_name", sharing.title);
    tags += meta("property", "og:title", title);
    tags += meta("property", "og:description", sharing.description);
    QString image;
    // Without the site's address there is neither og:url nor a picture. With it, the logo is
    // preferred unless it is a placeholder, and the large favicon is used otherwise.
    if (!sharing.address.isEmpty()) {
        tags += meta("property", "og:url", sharing.address + site::pageFileName(page));
        if (frame.logo && !frame.logo->isPlaceholder())
            image = sharing.address + frame.logo->file;
        else if (frame.icons)
            image = sharing.address + frame.icons->large;
    }
    // The image stays empty when there is no address, or no usable logo and no icons, and then
    // both image tags are left out.
    if (!image.isEmpty())
        tags += meta("property", "og:image", image);
    tags += meta("name", "twitter:card", QStringLiteral("summary"));
    tags += meta("name", "twitter:title", title);
    tags += meta("name", "twitter:description", sharing.description);
    if (!image.isEmpty())
        tags += meta("name", "twitter:image", image);
    // The favicon links use the bare file names, relative to the page, unlike the og: addresses.
    if (frame.icons)
        tags += "<link rel=\"icon\" type=\"image/png\" sizes=\"32x32\" href=\"" + utf8(frame.icons->small) +
                "\">\n<link rel=\"apple-touch-icon\" href=\"" + utf8(frame.icons->large) + "\">\n";
    if (frame.feed)
        tags += "<link rel=\"alternate\" type=\"application/rss+xml\" title=\"" + escaped(sharing.title) +
                "\" href=\"" + utf8(site::FeedName) + "\">\n";
    return tags;
}

// The order button and what the order list needs to know: where orders go, the catalog's name
// for the message, the separators of the amounts.
QByteArray orderButton(const SiteLayout &layout, const PageFrame &frame)
{
    const SiteSharing &sharing = layout.sharing;
    // The order script reads these data attributes; every value is escaped, since each may hold
    // quotes. The count starts at 0 in the markup.
    return "<button type=\"button\" id=\"order-open\" class=\"order-open\" aria-haspopup=\"dialog\" data-phone=\"" +
           escaped(sharing.orderPhone) + "\" data-email=\"" + escaped(sharing.orderEmail) +
           "\" data-title=\"" + escaped(sharing.title) + "\" data-group=\"" +
           escaped(frame.separators.group) + "\" data-decimal=\"" + escaped(frame.separators.decimal) +
           "\">הזמנה (<span class=\"count\">0</span>)</button>\n";
}

} // namespace

// Places count from 0. With 20 items a page, place 0 and place 19 give page 1, and place 20 gives
// page 2. itemsPerPage must be above 0.
long long pageOfItem(long long place, long long itemsPerPage)
{
    return place / itemsPerPage + 1;
}

QByteArray pageStart(const SiteLayout &layout, const PageFrame &frame, long long page)
{
    const bool orders = layout.sharing.takesOrders();
    QByteArray html = "<!DOCTYPE html>\n<html lang=\"he\" dir=\"rtl\">\n<head>\n<meta charset=\"utf-8\">\n"
                      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
                      escaped(documentTitle(layout, page)) + "</title>\n" + sharingTags(layout, frame, page) +
                      "<link rel=\"stylesheet\" href=\"" + frame.styleFile + "\">\n<script src=\"" +
                      frame.scriptFile + "\" defer></script>\n";
    // The order script and its hidden-without-scripts rule come only when the catalog takes
    // orders.
    if (orders)
        html += "<script src=\"" + frame.orderFile + "\" defer></script>\n";
    // The search box and the order list work only with scripts.
    html += orders ? "<noscript><style>.bar, .add {display: none}</style></noscript>\n"
                   : "<noscript><style>.bar {display: none}</style></noscript>\n";
    html += "</head>\n<body>\n";
    // The logo appears on the page only inside the top band, though sharingTags may still use it
    // as the preview picture without one.
    if (layout.topBand) {
        html += "<header class=\"top\">\n<div class=\"titles\">\n<h1 class=\"Top1\">" +
                utf8(layout.topTitle) + "</h1>\n<p class=\"Top2\">" + utf8(layout.topTitle2) +
                "</p>\n</div>\n";
        if (frame.logo)
            html += pictureElement(*frame.logo, "logo", "לוגו") + '\n';
        html += "</header>\n";
    }
    // data-index carries the index file's name, which the script reads as main.dataset.index. The
    // bar div stays open so the order button can go inside it, and the return closes it. &quot;
    // puts a double quote into the placeholder without ending the attribute.
    html += "<main id=\"main\" data-index=\"" + frame.indexFile +
            "\">\n<div class=\"bar\">\n<div class=\"search\" role=\"search\"><input type=\"search\" "
            "id=\"search\" placeholder=\"חיפוש לפי שם או מק&quot;ט\" aria-label=\"חיפוש פריטים\" "
            "autocomplete=\"off\"></div>\n";
    if (orders)
        html += orderButton(layout, frame);
    return html + "</div>\n";
}

QByteArray sectionList(const std::vector<Section> &sections, long long itemsPerPage)
{
    QByteArray html = "<nav class=\"sections\" aria-label=\"קבוצות\">\n<ul>\n";
    for (const Section &section : sections) {
        const long long page = pageOfItem(section.first, itemsPerPage);
        // A section on page 1 gets a bare fragment. With 20 items a page, a section whose first
        // item is at place 45 gives page 3, and so the file name of page 3 followed by its anchor.
        const QByteArray target = page == 1 ? QByteArray() : utf8(site::pageFileName(page));
        html += "<li><a href=\"" + target + '#' + sectionAnchor(section) + "\">" + escaped(section.title) +
                "</a> <span class=\"count\">(" + QByteArray::number(section.count) + ")</span></li>\n";
    }
    return html + "</ul>\n</nav>\n";
}

QByteArray itemsStart()
{
    // The ids found, results and catalog are the ones the script looks up; the first two start
    // hidden until a search shows them. The catalog div stays open until pageEnd.
    return "<p id=\"found\" class=\"found\" role=\"status\" hidden></p>\n<div id=\"results\" class=\"grid\" "
           "hidden></div>\n<div id=\"catalog\">\n";
}

QByteArray sectionStart(const Section &section)
{
    // The section and its grid div are left open for the items.
    return "<section class=\"group\" id=\"" + sectionAnchor(section) + "\">\n<h2>" + escaped(section.title) +
           "</h2>\n<div class=\"grid\">\n";
}

QByteArray pageEnd(const SiteLayout &layout, const PageFrame &frame, long long page, long long pageCount)
{
    // Closes the catalog div opened by itemsStart and the main element opened by pageStart.
    QByteArray html = "</div>\n</main>\n";
    // A single page gets no page navigation at all.
    if (pageCount > 1) {
        html += "<nav class=\"pages\" aria-label=\"עמודים\">\n";
        if (page > 1)
            html += pageLink(page - 1, "לעמוד הקודם", "prev") + '\n';
        // The first page, the last page and up to NearbyPages pages on each side of this one, in
        // rising order with no repeats: the loop stays within 2 to pageCount - 1. For page 5 of 10
        // this gives 1, 3, 4, 5, 6, 7, 10. For page 1 of 3 it gives 1, 2, 3, and for 2 pages it
        // gives 1, 2.
        std::vector<long long> numbers{1};
        for (long long number = std::max(2LL, page - NearbyPages);
             number <= std::min(pageCount - 1, page + NearbyPages); ++number)
            numbers.push_back(number);
        numbers.push_back(pageCount);
        // Starting at 0 means page 1 never gets a gap before it.
        long long shown = 0; // the last page number written
        for (const long long number : numbers) {
            // A gap mark goes where numbers are skipped; for page 5 of 10 that is before 3 and
            // before 10.
            if (number > shown + 1)
                html += "<span class=\"gap\">…</span>\n";
            if (number == page)
                html += "<span class=\"current\" aria-current=\"page\">" + QByteArray::number(number) +
                        "</span>\n";
            else
                html += pageLink(number, QByteArray::number(number)) + '\n';
            shown = number;
        }
        if (page < pageCount)
            html += pageLink(page + 1, "לעמוד הבא", "next") + '\n';
        html += "</nav>\n";
    }
    // The footer is written when either part has something to show; the bottom title goes in
    // unescaped, as typed.
    if (layout.bottomBand || frame.feed) {
        html += "<footer class=\"Bot1\">";
        if (layout.bottomBand)
            html += utf8(layout.bottomTitle);
        if (frame.feed)
            html += "<p class=\"feed\"><a href=\"" + utf8(site::FeedName) +
                    "\" type=\"application/rss+xml\">קובץ המוצרים (RSS)</a></p>";
        html += "</footer>\n";
    }
    return html + "</body>\n</html>\n";
}

} // namespace zorbin
