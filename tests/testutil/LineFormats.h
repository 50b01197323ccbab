#pragma once

#include "model/CellLine.h"

// The formats a cell line can take, each byte at the ends of what it holds, on the first, a middle
// and the last line, and what they mean: one table that the classic stylesheet (output-tests), the
// web catalog's style as a browser computes it (browser-tests), the PDF as drawn (pdf-tests) and
// the settings page's format row (card-tests) are each checked against. A byte the editor's lists
// do not offer (a settings file may hold any) means the list's first entry, and a check value but
// 1 means no.
namespace zorbin::test {

struct LineFormat
{
    const char *name;
    int line;           // the line that carries the format
    CellFormat format;  // font, size, weight, underline, italic, align
    const char *face;   // as the stylesheets name it: "Arial (Hebrew)", "David" or "Miriam"
    const char *weight; // "normal", "bolder" or "bold"
    bool underline, italic;
    const char *align; // "right", "center" or "left"
};

inline const LineFormat LineFormats[] = {
    {"the first of each", 0, {0, 1, 0, 0, 0, 0}, "Arial (Hebrew)", "normal", false, false, "right"},
    {"the middle of each", 4, {1, 14, 1, 1, 0, 1}, "David", "bolder", true, false, "center"},
    {"the last of each", 8, {2, 24, 2, 1, 1, 2}, "Miriam", "bold", true, true, "left"},
    {"past the lists' ends", 2, {3, 255, 3, 2, 2, 3}, "Arial (Hebrew)", "normal", false, false, "right"},
};

} // namespace zorbin::test
