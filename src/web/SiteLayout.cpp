/*
 * Reads the settings into a SiteLayout. It takes the page reading from PageLayout, copies the
 * grid, picture box, bands, titles and price rules, and maps each used line's format bytes to a
 * LineLook. It then builds SiteSharing after checking the order phone and e-mail. plainText turns
 * titles that may hold markup into plain text. A failure from PageLayout or from the contact
 * checks is returned in place of a layout.
 */
#include "web/SiteLayout.h"

#include "model/CatalogSettings.h"
#include "model/OrderContact.h"
#include "output/ItemAddress.h"
#include "output/PageLayout.h"

#include <QRegularExpression>

namespace zorbin {
namespace {

// A picture box side that was left empty or 0: the site still needs a size to make thumbnails.
constexpr int DefaultBoxSide = 300;

int boxSide(int side)
{
    // For example, 0 and -5 give 300, and 250 stays 250.
    return side > 0 ? side : DefaultBoxSide;
}

// The format bytes as the classic stylesheet reads them: an index the editor does not offer
// is its first word.
template <typename Word> Word wordOf(std::uint8_t index, std::initializer_list<Word> words)
{
    // For example, an align byte of 2 gives Left and 7 gives Right, the first word.
    return index < words.size() ? words.begin()[index] : *words.begin();
}

LineLook lookOf(const CellFormat &format)
{
    using Look = LineLook;
    Look look;
    look.font = wordOf(format.font, {Look::Font::Arial, Look::Font::David, Look::Font::Miriam});
    look.points = format.size;
    look.weight = wordOf(format.weight, {Look::Weight::Normal, Look::Weight::Bolder, Look::Weight::Bold});
    // Only the value 1 turns these on; any other byte leaves them off.
    look.italic = format.italic == 1;
    look.underline = format.underline == 1;
    look.align = wordOf(format.align, {Look::Align::Right, Look::Align::Center, Look::Align::Left});
    return look;
}

Result<SiteSharing> sharingOf(const CatalogSettings &settings, const PageLayout &page)
{
    // Both contacts are checked before the phone's digits are read. The dereference below is
    // reached only when orderPhoneProblem found nothing.
    if (const auto problem = orderPhoneProblem(settings.orderPhone))
        return Status::fault(*problem);
    if (const auto problem = orderEmailProblem(settings.orderEmail))
        return Status::fault(*problem);
    const auto phone = orderPhoneDigits(settings.orderPhone);
    SiteSharing sharing;
    sharing.orderPhone = *phone;
    sharing.orderEmail = settings.orderEmail.trimmed();
    sharing.address = siteFolderAddress(settings.siteAddress);
    sharing.title = plainText(page.topTitle);
    if (sharing.title.isEmpty())
        sharing.title = QStringLiteral("קטלוג מוצרים");
    sharing.description = settings.siteDescription.simplified();
    // For example, titles "A" and "B" give "A - B". With an empty second title the description is
    // just "A".
    if (sharing.description.isEmpty()) {
        QStringList titles{sharing.title};
        if (const QString second = plainText(page.topTitle2); !second.isEmpty())
            titles << second;
        sharing.description = titles.join(QStringLiteral(" - "));
    }
    return sharing;
}

} // namespace

QString plainText(QStringView markup)
{
    // Removes anything from "<" to the next ">"; a "<" with no ">" after it stays.
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    static const QRegularExpression references(
        QStringLiteral("&(#[0-9]{1,7}|#[xX][0-9a-fA-F]{1,6}|[a-zA-Z]+);"));
    static const QHash<QString, QString> named{{QStringLiteral("amp"), QStringLiteral("&")},
                                               {QStringLiteral("lt"), QStringLiteral("<")},
                                               {QStringLiteral("gt"), QStringLiteral(">")},
                                               {QStringLiteral("quot"), QStringLiteral("\"")},
                                               {QStringLiteral("apos"), QStringLiteral("'")},
                                               {QStringLiteral("nbsp"), QStringLiteral(" ")},
                                               {QStringLiteral("shy"), QString()},
                                               {QStringLiteral("rlm"), QString(QChar(0x200F))},
                                               {QStringLiteral("lrm"), QString(QChar(0x200E))}};
    // Tags are removed before references are read, so "&lt;b&gt;" becomes the text "<b>" and is
    // not removed.
    const QString text = markup.toString().remove(tags);
    QString plain;
    qsizetype done = 0;
    for (const QRegularExpressionMatch &reference : references.globalMatch(text)) {
        const QString name = reference.captured(1);
        QString character = reference.captured(0); // one it does not know stays as it is
        if (name.startsWith(u'#')) {
            bool ok = false;
            const bool hex = name.size() > 1 && (name[1] == u'x' || name[1] == u'X');
            const uint code = name.mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
            // A code of 0, one above 0x10FFFF, or a surrogate keeps the reference as written. For
            // example, "&#65;" becomes "A".
            if (ok && code > 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF))
                character = QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1);
        } else if (const auto known = named.constFind(name); known != named.cend()) {
            // "shy" maps to nothing, so it disappears. "nbsp" becomes a plain space, which
            // simplified() then runs together with its neighbors.
            character = known.value();
        }
        // Copies the text between the previous reference and this one.
        plain += QStringView(text).sliced(done, reference.capturedStart() - done);
        plain += character;
        done = reference.capturedEnd();
    }
    plain += QStringView(text).sliced(done);
    // Trims the ends and collapses every run of blanks to one space.
    return plain.simplified();
}

Result<SiteLayout> SiteLayout::read(const CatalogSettings &settings)
{
    // The pages' own reading of the grid, box and lines, so that both catalogs agree on them.
    const auto page = PageLayout::read(settings, QString());
    // Layout errors such as a bad grid or a line with no field come from PageLayout and are passed
    // on as they are.
    if (!page)
        return page.status();
    SiteLayout layout;
    layout.rows = page->grid.rows;
    layout.columns = page->grid.columns;
    layout.pictureBox = QSize(boxSide(page->imageWidth), boxSide(page->imageHeight));
    layout.pictureBeside = page->pictureBeside;
    layout.frames = settings.frameItems;
    layout.logo = settings.logo;
    // A band counts as shown only when its share of the page is above 0.
    layout.topBand = page->topPercent > 0;
    layout.bottomBand = page->bottomPercent > 0;
    layout.topTitle = page->topTitle;
    layout.topTitle2 = page->topTitle2;
    layout.bottomTitle = page->bottomTitle;
    layout.prices = page->prices;
    // Each used line's format is taken from settings.lines at that line's own index.
    for (const UsedLine &line : page->lines)
        layout.lines.push_back({line.index, line.field, line.caption,
                                lookOf(settings.lines[static_cast<std::size_t>(line.index)].format)});
    // Sharing is read last, so a bad phone or e-mail fails the whole read even after the layout
    // was filled.
    auto sharing = sharingOf(settings, page.value());
    if (!sharing)
        return sharing.status();
    layout.sharing = std::move(sharing).value();
    return layout;
}

} // namespace zorbin
