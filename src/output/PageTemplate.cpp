/*
 * Writes the fixed pieces of a catalog page as Windows-1255 HTML: the head that links the
 * stylesheet, the outer full-size table, the top and bottom bands, an empty cell line and the
 * closing tags. A page is whole only when the pieces are called in document order (head, table
 * start, bands and cells, table end, document end), because each piece only opens or closes tags
 * that its neighbours close or open.
 */
#include "output/PageTemplate.h"

#include "output/FileNaming.h"
#include "output/OutputFolder.h"
#include "output/PageLayout.h"
#include "platform/Windows1255Writer.h"

namespace zorbin {

void writeDocumentHead(Windows1255Writer &page)
{
    page.writeLine(u"<HTML>");
    page.writeLine(u"<HEAD>");
    page.writeLine(u"<TITLE>טרניק מערכות מידע מציגה</TITLE>");
    page.writeLine(u"<meta http-equiv='Content-Type' content='text/html; charset=windows-1255'>");
    page.writeLine(QStringLiteral("<link rel='stylesheet' type='text/css' href='") + StylesheetName +
                   QStringLiteral("' rev='stylesheet'>"));
    page.writeLine(u"</HEAD>");
    page.writeLine(u"<BODY BGCOLOR='#FFFFFF'>");
}

void writeOuterTableStart(Windows1255Writer &page)
{
    page.writeLine(u"<table height='100%' width='100%'>");
}

void writeTopBand(Windows1255Writer &page, const PageLayout &layout)
{
    // The band's cell spans every grid column and takes topPercent of the page height: with 4
    // columns and 15 percent it opens "<tr><td colspan=4 height='15%'>".
    page.writeLine(QStringLiteral("  <tr><td colspan=") + QString::number(layout.grid.columns) +
                   QStringLiteral(" height='") + QString::number(layout.topPercent) + QStringLiteral("%'>"));
    page.writeLine(u"   <table width='100%'>");
    page.writeLine(u"    <tr>");
    page.writeLine(QStringLiteral("     <td class=Top1 width='50%' align=right>") + layout.topTitle +
                   QStringLiteral("</td>"));
    // The logo cell spans both title rows, so the two titles stack on the right with the logo
    // beside them; with no logo the cell stays empty.
    page.write(u"     <td rowspan=2 width='50%' align=left>");
    if (!layout.logoReference.isEmpty())
        page.write(QStringLiteral("<img src='") + attributeFileReference(layout.logoReference) +
                   QStringLiteral("' border=0>"));
    page.writeLine(u"</td>");
    page.writeLine(u"    </tr>");
    page.writeLine(u"    <tr>");
    page.writeLine(QStringLiteral("     <td class=Top2 width='50%' align=right>") + layout.topTitle2 +
                   QStringLiteral("</td>"));
    page.writeLine(u"    </tr>");
    page.writeLine(u"   </table>");
    page.writeLine(u"  </td></tr>");
}

void writeBottomBand(Windows1255Writer &page, const PageLayout &layout, const QString &pagePrefix,
                     long long pageNumber, long long pageCount)
{
    page.writeLine(QStringLiteral("  <tr><td colspan=") + QString::number(layout.grid.columns) +
                   QStringLiteral(" height='") + QString::number(layout.bottomPercent) +
                   QStringLiteral("%'>"));
    page.writeLine(u"   <table width='100%'>");
    page.writeLine(u"    <tr>");
    page.writeLine(u"     <td width='10%' align=right>");
    // The links to neighbouring pages appear only when each page is its own file. Page 1 has no
    // previous link and the last page has no next link, while page 3 of 5 links to the files of
    // pages 2 and 4.
    if (layout.filePerPage && pageNumber > 1)
        page.writeLine(QStringLiteral("     <a href='") +
                       attributeFileReference(catalogPageFileName(pagePrefix, pageNumber - 1)) +
                       QStringLiteral("' rel=next target='_self'>לעמוד הקודם</a>"));
    page.writeLine(u"     </td>");
    page.writeLine(QStringLiteral("     <td width='80%' class=Bot1 align=center>") + layout.bottomTitle +
                   QStringLiteral("</td>"));
    page.writeLine(u"     <td width='10%' align=left>");
    if (layout.filePerPage && pageNumber < pageCount)
        page.writeLine(QStringLiteral("     <a href='") +
                       attributeFileReference(catalogPageFileName(pagePrefix, pageNumber + 1)) +
                       QStringLiteral("' rel=next target='_self'>לעמוד הבא</a>"));
    page.writeLine(u"     </td>");
    page.writeLine(u"    </tr>");
    page.writeLine(u"   </table>");
    page.writeLine(u"  </td></tr>");
}

void writeEmptyCellLines(Windows1255Writer &page)
{
    // A non-breaking space across both cell columns keeps the empty line's height.
    page.writeLine(u"    <tr><td colspan=2>&nbsp;</td></tr>");
}

void writeOuterTableEnd(Windows1255Writer &page)
{
    page.writeLine(u"</table>");
}

void writeDocumentEnd(Windows1255Writer &page)
{
    page.writeLine(u"</BODY>");
    page.writeLine(u"</HTML>");
}

} // namespace zorbin
