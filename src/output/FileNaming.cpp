/*
 * Names the files a catalog writes and turns working-database values into page text. Each function
 * stands alone, except that attributeFileReference finishes with escapeHtml. A file path is
 * percent-encoded first and then escaped, while a URL is only escaped.
 */
#include "output/FileNaming.h"

#include "common/Numbers.h"
#include "platform/HtmlReference.h"
#include "platform/Paths.h"

#include <QRegularExpression>

namespace zorbin {

QString catalogPageFileName(const QString &prefix, std::int64_t page)
{
    if (page == 1)
        return prefix + QStringLiteral("index.htm");
    // The arg call pads the number with zeros to six digits and never cuts it: page 12 gives
    // "zo000012.htm", and page 1234567 keeps all seven digits.
    return prefix + QStringLiteral("%1").arg(page, 6, 10, QLatin1Char('0')) + QStringLiteral(".htm");
}

QString copiedPictureFile(const QString &imagesFolder, const QString &reference)
{
    if (reference.isEmpty())
        return {};
    const qsizetype lastSeparator = lastSeparatorIn(reference);
    // Everything after the last separator is kept, so "pics/a.jpg" in folder "img" gives "img" +
    // separator + "a.jpg".
    return imagesFolder + pathSeparator() + reference.mid(lastSeparator + 1);
}

bool hasHebrew(QStringView text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x05D0 && c.unicode() <= 0x05EA)
            return true;
    }
    return false;
}

Result<double> numberOrZero(const QVariant &value)
{
    // A null is checked before its type, so a null text gives 0 and no fault.
    if (value.isNull())
        return 0.0;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        // Numeric types, Bool included, convert directly; true gives 1.0.
        return value.toDouble();
    default:
        break;
    }
    // Any other type, in practice a text, is parsed; the fault comes only when parsing fails.
    if (const auto number = parseNumber(value.toString()))
        return *number;
    return Status::fault(
        QStringLiteral("הערך \"%1\" במסד הנתונים של הקטלוג אינו מספר.").arg(value.toString()));
}

QString escapeHtml(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        // htmlReference gives an empty view for characters that need no reference, and those are
        // copied as they are.
        if (const QLatin1StringView reference = htmlReference(c.unicode()); !reference.isEmpty())
            escaped += reference;
        else
            escaped += c;
    }
    return escaped;
}

namespace {

// A reference that names its scheme ("http://host/p.php?id=5&s=1#x"): its "?", "#" and "%" are
// the URL's own and must reach the browser as they stand.
bool isUrl(const QString &reference)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    return scheme.match(reference).hasMatch();
}

} // namespace

QString attributeFileReference(const QString &path)
{
    if (isUrl(path))
        return escapeHtml(path);
    QString encoded;
    encoded.reserve(path.size());
    for (const QChar c : path) {
        switch (c.unicode()) {
        // The "%" is encoded too, so a file literally named "a%20b.jpg" becomes "a%2520b.jpg" and
        // is not read as "a b.jpg".
        case u'%':
            encoded += QStringLiteral("%25");
            break;
        case u'#':
            encoded += QStringLiteral("%23");
            break;
        case u'?':
            encoded += QStringLiteral("%3F");
            break;
        default:
            encoded += c;
            break;
        }
    }
    return escapeHtml(encoded);
}

} // namespace zorbin
