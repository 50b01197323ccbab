/*
 * Writes the plain item list page as Windows-1255 HTML: a fixed head with a date, one table row
 * per item, then a closing footer. writeItemList opens the rows first and then creates the file.
 * It writes the head, the rows, the table end and the page end, in that order. The file is closed
 * before the function decides which status to return, and a ProgressMeter may stop the rows early.
 */
#include "output/ListPage.h"

#include "model/ProgressMeter.h"
#include "model/RunContext.h"
#include "output/CatalogRows.h"
#include "output/FileNaming.h"
#include "platform/ValueFormat.h"
#include "platform/Windows1255Writer.h"

namespace zorbin {
namespace {

void writeListHead(Windows1255Writer &list, const QDate &today)
{
    list.writeLine(u"<HTML>");
    list.writeLine(u"<HEAD>");
    list.writeLine(u"<TITLE>טרניק מערכות מידע מציגה</TITLE>");
    list.writeLine(u"<meta http-equiv='Content-Type' content='text/html; charset=windows-1255'>");
    list.writeLine(u"<style>.MyClass1{font-size : 10pt; color: blue;}");
    list.writeLine(u"       .Title1 {font-size : 12pt; color: blue; font-weight : bold;}");
    list.writeLine(u"       TD {font-size : 9pt; color: black;}");
    list.writeLine(u"</style>");
    list.writeLine(u"</HEAD>");
    list.writeLine(u"<BODY class=MyClass1 BGCOLOR='#FFFFFF' TEXT='#000000' LINK='#0000FF' VLINK='#800080'>");
    // The date is formatted with the system's separators.
    list.writeLine(QStringLiteral("<p class=Title1 align='left'>") +
                   formatDate(today, Separators::ofSystem()) + QStringLiteral("</p>"));
    list.writeLine(u"<p class=Title1 align='right'>זורבין לויזקאונט לחלונות</p>");
    list.writeLine(u"<table width='100%' border='0' cellpadding='1' cellspacing='1'>");
    list.writeLine(u"  <tr><td colspan='2'><hr noshade size='2'></td></tr>");
    list.writeLine(u"  <tr bgcolor='white' align='right'>");
    list.writeLine(u"    <td>שם פריט</td>");
    list.writeLine(u"    <td>מפתח פריט</td>");
    list.writeLine(u"  </tr>");
    list.writeLine(u"  <tr><td colspan='2'><hr noshade size='2'></td></tr>");
}

void writeListFooter(Windows1255Writer &list)
{
    list.writeLine(u"<hr noshade width='100%' size='2'>");
    list.writeLine(u"<p class=Title1 align='center'>טרניק מערכות מידע</p>");
}

void writeListEnd(Windows1255Writer &list)
{
    list.writeLine(u"</BODY>");
    list.writeLine(u"</HTML>");
}

// The item rows, to their end or to a stop.
Result<Finish> writeItemRows(Windows1255Writer &list, CatalogRows &rows, ProgressMeter &meter)
{
    // Both columns are looked up once by name, and each row reads them by index.
    const int name = rows.column(QStringLiteral("ItemName"));
    const int key = rows.column(QStringLiteral("ItemKey"));
    long long done = 0;
    while (rows.next()) {
        list.writeLine(u"  <tr bgcolor='#FFFFFF' align='right'>");
        list.write(u"    <td>");
        // A null name writes a non-breaking space instead of leaving the cell empty.
        if (const QVariant value = rows.value(name); value.isNull())
            list.write(u"&nbsp;");
        else
            list.writeEscaped(value.toString());
        list.writeLine(u"</td>");
        list.write(u"    <td>");
        // The key is not checked for null; a null QVariant converts to empty text.
        list.writeEscaped(rows.value(key).toString());
        list.writeLine(u"</td>");
        list.writeLine(u"  </tr>");
        // done counts the rows written so far. When the meter answers true, the list stops after
        // this row, which is already complete.
        if (meter.point(++done, rows.count()))
            return Finish::Stopped;
    }
    // A read failure is returned even after rows were written; the caller still closes the page.
    if (!rows.status())
        return rows.status();
    return Finish::Done;
}

} // namespace

Result<Finish> writeItemList(RunContext &context, const QString &fileName, const QString &dbFile,
                             const QDate &today)
{
    ProgressMeter meter(context.user, context.state);
    meter.reset();
    // The statement is opened before the file is replaced, so that a working database that
    // cannot be read leaves no half-written list behind.
    auto rows = CatalogRows::open(dbFile, context.settings);
    if (!rows)
        return rows.status();
    auto created = Windows1255Writer::create(context.files, fileName);
    if (!created)
        return created.status();
    Windows1255Writer &list = *created.value();
    writeListHead(list, today);
    const Result<Finish> written = writeItemRows(list, *rows.value(), meter);
    // Whichever way the rows end, the list is closed as a whole page; the footer follows the
    // rows only when the list was written to its end.
    list.writeLine(u"</table>");
    // The footer is written only after a full run with at least one row: a stop, a failure or an
    // empty catalog leaves it out.
    if (written && written.value() == Finish::Done && rows.value()->count() > 0)
        writeListFooter(list);
    writeListEnd(list);
    // Closed before either status is checked. A failure of the rows is reported ahead of a failure
    // to close.
    const Status closed = list.close();
    if (!written)
        return written.status();
    if (!closed)
        return closed;
    // The meter is reset again only when the rows ended without fault, stopped or done, and the
    // file closed.
    meter.reset();
    return written;
}

Result<Finish> writeItemList(RunContext &context, const QString &fileName, const QString &dbFile)
{
    // The heading takes today's date from the local clock.
    return writeItemList(context, fileName, dbFile, QDate::currentDate());
}

} // namespace zorbin
