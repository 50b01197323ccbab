#include "web/SiteStyle.h"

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
    return ".grid {grid-template-columns: repeat(" + QByteArray::number(columns) + ", minmax(0, 1fr))}\n";
}

constexpr char BaseRules[] = R"css(*, *::before, *::after {box-sizing: border-box}
html {-webkit-text-size-adjust: 100%}
body {margin: 0 auto; max-width: 1400px; padding: 8px 12px; background: white; color: black;
  font-family: Arial, "Liberation Sans", "DejaVu Sans", sans-serif; font-size: 12px; overflow-wrap: anywhere}
img {max-width: 100%; height: auto}
[hidden] {display: none !important}
.top {display: flex; flex-wrap: wrap; align-items: center; justify-content: space-between; gap: 8px;
  padding-bottom: 8px; border-bottom: 1px solid #ccc}
.top .logo {display: block}
.Top1 {font-size: 12pt; font-weight: normal; margin: 0}
.Top2 {font-size: 11pt; margin: 0}
.Bot1 {font-size: 11pt; text-align: center; margin: 16px 0 8px}
.vh {position: absolute !important; width: 1px; height: 1px; margin: -1px; padding: 0; overflow: hidden;
  clip: rect(0 0 0 0); white-space: nowrap; border: 0}
.bar {position: sticky; top: 0; z-index: 2; display: flex; flex-wrap: wrap; align-items: center; gap: 8px;
  min-height: 52px; margin: 4px 0; padding: 8px 0; background: white}
.search {flex: 1 1 180px; max-width: 420px; margin: 0}
.search input {width: 100%; height: 36px; font: inherit; font-size: 16px; padding: 6px 8px}
.act {display: flex; flex-direction: column; align-items: center; gap: 4px; margin-top: 2px}
.share {display: inline-block; min-height: 24px; padding: 3px 8px; color: #0645ad}
.note {position: fixed; inset-inline: 12px; bottom: 16px; z-index: 3; max-width: 360px; margin: 0 auto;
  padding: 8px 12px; border-radius: 6px; background: #222; color: white; text-align: center}
.note:empty {display: none}
.found {margin: 8px 0}
.sections ul {list-style: none; margin: 8px 0; padding: 0; display: flex; flex-wrap: wrap; gap: 4px 16px}
.sections .count {color: #666}
.group > h2 {font-size: 14pt; margin: 16px 0 8px; padding-bottom: 2px; border-bottom: 2px solid #ddd}
.grid {display: grid; gap: 12px; align-items: start}
.item {min-width: 0; padding: 8px; text-align: center}
.item .pic img {display: block; margin: 0 auto}
.result a {color: inherit; text-decoration: none}
.pages {display: flex; flex-wrap: wrap; justify-content: center; gap: 4px; margin: 16px 0}
.pages a, .pages span {min-width: 2.2em; padding: 4px 8px; border: 1px solid #ccc; text-align: center}
.pages .current {font-weight: bold; background: #eee}
.pages .gap {border: none}
.feed {margin: 8px 0 0; font-size: 10pt}
)css";

// The order list: the button in the bar, each item's "add" and quantity, and the panel.
constexpr char OrderRules[] =
    R"css(.order-open {flex: none; margin-inline-start: auto; min-height: 36px; padding: 4px 16px; border: 1px solid #0b6e4f;
  border-radius: 18px; background: #0b6e4f; color: white; font: inherit; font-size: 15px; cursor: pointer}
.act .add, .qty button, .order button, .order .button {min-height: 32px; padding: 4px 12px; border: 1px solid #0b6e4f;
  border-radius: 16px; background: white; color: #0b6e4f; font: inherit; font-size: 14px; white-space: nowrap;
  cursor: pointer}
.qty {display: inline-flex; align-items: center; gap: 4px}
.qty button.less, .qty button.more {min-width: 32px; padding: 0 8px; font-size: 18px; line-height: 1}
.amount {width: 3.5em; height: 32px; padding: 2px 4px; font: inherit; font-size: 16px; text-align: center}
dialog.order {width: min(680px, calc(100% - 16px)); max-height: calc(100% - 16px); padding: 16px; border: 1px solid #999;
  border-radius: 8px; background: white; color: black}
dialog.order::backdrop {background: rgb(0 0 0 / 40%)}
.order-head {display: flex; align-items: center; justify-content: space-between; gap: 8px}
.order h2 {margin: 0; font-size: 14pt}
.order table {width: 100%; margin-top: 8px; border-collapse: collapse}
.order th, .order td {padding: 6px 3px; border-bottom: 1px solid #ddd; text-align: right; vertical-align: middle}
.order td.name {width: 40%}
.order td .remove {padding: 4px 8px}
.order .num {text-align: left; white-space: nowrap}
.order .key {display: block; color: #555; font-size: 11px}
.order tfoot th, .order tfoot td {font-weight: bold; border-bottom: none}
.order .send {display: flex; flex-wrap: wrap; gap: 8px; margin-top: 12px}
.order .button {display: inline-flex; align-items: center; text-decoration: none}
.order .whatsapp {background: #0b6e4f; color: white}
.order-status:empty {display: none}
@media print {
.print-order body > :not(main), .print-order main > :not(dialog) {display: none !important}
.print-order dialog.order {position: static; width: auto; max-height: none; padding: 0; border: none}
.print-order .order .send, .print-order .order .close, .print-order .order .remove, .print-order .order-status {display: none}
.print-order .amount {border: none}
}
)css";

} // namespace

int tabletColumns(int columns)
{
    return std::max(std::min(columns, 2), (columns + 1) / 2);
}

QByteArray siteStylesheet(const SiteLayout &layout)
{
    QByteArray css = "@charset \"utf-8\";\n";
    css += BaseRules;
    if (layout.sharing.takesOrders())
        css += OrderRules;
    if (layout.frames)
        css += ".item {border: thin solid black}\n";
    if (layout.pictureBeside) {
        // The picture in the first column (the right one, right to left) beside all the lines.
        const auto others = static_cast<qsizetype>(layout.lines.size()) - 1;
        const QByteArray lines = QByteArray::number(std::max<qsizetype>(others, 1));
        css += ".item {display: grid; grid-template-columns: auto minmax(0, 1fr); column-gap: 8px; "
               "align-items: start}\n";
        css += ".item .pic {grid-column: 1; grid-row: 1 / span " + lines + "}\n";
        css += ".item > :not(.pic) {grid-column: 2}\n";
    }
    for (const SiteLine &line : layout.lines)
        css += lineClass(line);
    css += gridColumns(layout.columns);
    css += "@media screen and (max-width: 1023px) {" + gridColumns(tabletColumns(layout.columns)) + "}\n";
    // On a phone the top band stays low, and a logo of few pixels is not blown up on its dense screen.
    css += "@media screen and (max-width: 599px) {" + gridColumns(1) +
           ".top .logo {max-height: 48px; width: auto}}\n";
    css += "@media print {\n@page {size: A4; margin: 12mm}\nbody {max-width: none; padding: 0}\n"
           ".bar, .sections, .pages, #results, .found, .act, .note {display: none !important}\n"
           ".item {break-inside: avoid}\n}\n";
    return css;
}

} // namespace zorbin
