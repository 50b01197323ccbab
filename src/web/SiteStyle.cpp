/*
 * Builds the site's stylesheet: the fixed rules from siteRules, the order rules only when orders
 * are taken, then the rules that depend on the layout. Later rules win over earlier ones of the
 * same weight, so the layout's item and grid rules come after the fixed ones. Each layout line
 * gets a class .L followed by its index. The grid's column count is then written three times: for
 * wide screens, for screens up to 1023 pixels (tabletColumns) and for screens up to 599 pixels (a
 * single column).
 */
#include "web/SiteStyle.h"

#include "web/SiteAssets.h"
#include "web/SiteLayout.h"

#include <algorithm>

namespace zorbin {
namespace {

// The fonts of the classic stylesheet, then the same faces as Debian names them (culmus) and
// a generic family, so that a machine without the first still shows a like face.
QByteArray fontFamily(LineLook::Font font)
{
    switch (font) {
    case LineLook::Font::David:
        return "David, \"David CLM\", serif";
    case LineLook::Font::Miriam:
        return "Miriam, \"Miriam CLM\", sans-serif";
    case LineLook::Font::Arial:
        break;
    }
    // Arial and any value not named above get the Arial stack.
    return "\"Arial (Hebrew)\", Arial, \"Liberation Sans\", \"DejaVu Sans\", sans-serif";
}

QByteArray fontWeight(LineLook::Weight weight)
{
    switch (weight) {
    case LineLook::Weight::Bolder:
        return "bolder";
    case LineLook::Weight::Bold:
        return "bold";
    case LineLook::Weight::Normal:
        break;
    }
    return "normal";
}

QByteArray textAlign(LineLook::Align align)
{
    switch (align) {
    case LineLook::Align::Center:
        return "center";
    case LineLook::Align::Left:
        return "left";
    case LineLook::Align::Right:
        break;
    }
    return "right";
}

QByteArray lineClass(const SiteLine &line)
{
    const LineLook &look = line.look;
    QByteArray css = ".L" + QByteArray::number(line.index) + " {font-family: " + fontFamily(look.font) +
                     "; font-weight: " + fontWeight(look.weight) +
                     "; font-size: " + QByteArray::number(look.points) +
                     "pt; text-align: " + textAlign(look.align);
    if (look.italic)
        css += "; font-style: italic";
    if (look.underline)
        css += "; text-decoration: underline";
    return css + "; color: black}\n";
}

QByteArray gridColumns(int columns)
{
    // minmax(0, 1fr) lets a column shrink below its content's width, so long words cannot widen
    // the grid.
    return ".grid {grid-template-columns: repeat(" + QByteArray::number(columns) + ", minmax(0, 1fr))}\n";
}

} // namespace

int tabletColumns(int columns)
{
    // It halves the count rounding up, but never goes below the smaller of the count and 2. So 1
    // gives 1, 2, 3 and 4 give 2, 5 gives 3, and 6 gives 3.
    return std::max(std::min(columns, 2), (columns + 1) / 2);
}

QByteArray siteStylesheet(const SiteLayout &layout)
{
    QByteArray css = siteRules().toByteArray();
    if (layout.sharing.takesOrders())
        css += orderRules();
    if (layout.frames)
        css += ".item {border: thin solid black}\n";
    if (layout.pictureBeside) {
        // The picture in the first column (the right one, right to left) beside all the lines.
        const auto others = static_cast<qsizetype>(layout.lines.size()) - 1;
        // The picture spans one row fewer than there are lines, and at least one row: with 4 lines
        // it spans 3.
        const QByteArray lines = QByteArray::number(std::max<qsizetype>(others, 1));
        css += ".item {display: grid; grid-template-columns: auto minmax(0, 1fr); column-gap: 8px; "
               "align-items: start}\n";
        css += ".item .pic {grid-column: 1; grid-row: 1 / span " + lines + "}\n";
        css += ".item > :not(.pic) {grid-column: 2}\n";
    }
    for (const SiteLine &line : layout.lines)
        css += lineClass(line);
    css += gridColumns(layout.columns);
    // The media rules come last so that, on narrow screens, they win over the wide-screen count
    // written just before.
    css += "@media screen and (max-width: 1023px) {" + gridColumns(tabletColumns(layout.columns)) + "}\n";
    css += "@media screen and (max-width: 599px) {" + gridColumns(1) + "}\n";
    return css;
}

} // namespace zorbin
