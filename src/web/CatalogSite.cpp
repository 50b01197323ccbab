#include "web/CatalogSite.h"

#include "model/ProgressMeter.h"
#include "model/RunContext.h"
#include "output/CatalogRows.h"
#include "output/CatalogSections.h"
#include "output/ItemAddress.h"
#include "output/OutputFolder.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "web/ItemArticle.h"
#include "web/ItemSpool.h"
#include "web/ProductFeed.h"
#include "web/SearchIndex.h"
#include "web/SiteAssets.h"
#include "web/SiteFile.h"
#include "web/SiteLayout.h"
#include "web/SiteNames.h"
#include "web/SitePage.h"
#include "web/SiteStaging.h"
#include "web/SiteStyle.h"
#include "web/ThumbnailStore.h"

#include <QCryptographicHash>
#include <cstring>
#include <map>

namespace zorbin {
namespace {

// The logo's box: a band's height, most of a phone's width.
const QSize LogoBox(480, 160);

// Where the first pass keeps the items it made, in the staging folder.
const QString SpoolName = QStringLiteral("items.spool");

// An item as the spool holds it: its article, the start and the end of its search entry (the
// parts before and after its page) and its feed entry but the link (empty when it has none),
// each after its length.
using PartLength = qint32;

void appendPart(QByteArray &record, QByteArrayView part)
{
    const auto length = static_cast<PartLength>(part.size());
    record.append(reinterpret_cast<const char *>(&length), sizeof length);
    record.append(part);
}

QByteArrayView takePart(QByteArrayView &record)
{
    PartLength length = 0;
    std::memcpy(&length, record.data(), sizeof length);
    const QByteArrayView part = record.sliced(sizeof length, length);
    record = record.sliced(sizeof length + length);
    return part;
}

// A file as the pages refer to it: its name and a mark of its contents.
QByteArray markedName(const QString &name, const QByteArray &hash)
{
    return name.toUtf8() + "?v=" + hash.toHex().left(10);
}

QByteArray hashOf(QByteArrayView bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
}

// One run of the site writer. The first pass reads the catalog rows once, in catalog order,
// makes the thumbnails and writes each item's article into the spool, in the stream of its
// section (one stream without sections), keeping only the item's sort group in memory; the
// second pass writes the pages in site order, reading each section's stream from start to end.
// So a catalog of any size costs little memory beyond a few bytes an item.
class SiteRun
{
public:
    SiteRun(RunContext &context, const SiteRequest &request, const SiteLayout &layout, CatalogRows &rows,
            ThumbnailStore &pictures, const SiteStaging &staging, QHash<qint64, QString> groupNames)
        : m_context(context), m_request(request), m_layout(layout), m_rows(rows), m_pictures(pictures),
          m_staging(staging), m_groupNames(std::move(groupNames)),
          m_article(layout, rows, Separators::ofSystem()), m_meter(context.user, context.state),
          m_total(2 * rows.count()), m_orders(layout.sharing.takesOrders()),
          m_feed(!layout.sharing.address.isEmpty()), m_style(siteStylesheet(layout))
    {
        m_frame.separators = Separators::ofSystem();
        m_frame.feed = m_feed;
        m_frame.styleFile = markedName(site::StylesheetName, hashOf(m_style));
        m_frame.scriptFile = markedName(site::ScriptName, hashOf(siteScript()));
        m_frame.orderFile = markedName(site::OrderScriptName, hashOf(orderScript()));
        m_indexHash.addData(QByteArray::number(layout.itemsPerPage()) + (request.sections ? "s" : "-"));
    }

    // Writes the site into the staging folder. Nothing is staged for a catalog without items.
    Result<Finish> build()
    {
        if (m_rows.count() == 0)
            return Finish::Done;
        auto spool = ItemSpool::create(m_staging.path(SpoolName));
        if (!spool)
            return spool.status();
        m_spool = std::move(spool).value();
        auto spooled = spoolItems();
        if (!spooled || spooled.value() == Finish::Stopped || m_count == 0)
            return spooled;
        if (m_request.sections)
            m_sections = planSections(m_groups, m_groupNames);
        m_groups = {};
        if (const Status logo = makeLogo(); !logo)
            return logo;
        m_frame.indexFile = markedName(site::SearchIndexName, m_indexHash.result());
        auto written = writePages();
        m_spool.reset();
        if (!written || written.value() == Finish::Stopped)
            return written;
        if (const Status styled = writeFile(site::StylesheetName, m_style); !styled)
            return styled;
        if (const Status scripted = writeFile(site::ScriptName, siteScript()); !scripted)
            return scripted;
        if (m_orders) {
            if (const Status scripted = writeFile(site::OrderScriptName, orderScript()); !scripted)
                return scripted;
        }
        return Finish::Done;
    }

    // The files written into the staging folder, by name.
    const QStringList &staged() const { return m_staged; }
    // The items that the feed leaves out: without a price above 0 or a currency it knows.
    long long leftOutOfFeed() const { return m_leftOut; }

private:
    // The logo's thumbnail for the top band and the previews, and the favicons made from it.
    Status makeLogo()
    {
        if (m_layout.logo.isEmpty())
            return Status::ok();
        const auto logo = m_context.files.findFile(m_layout.logo);
        if (!logo)
            return Status::ok();
        auto made = m_pictures.thumbnailOf(*logo, LogoBox);
        if (!made)
            return made.status();
        m_logo = made.value();
        m_frame.logo = &*m_logo;
        auto icons = m_pictures.iconsOf(*logo);
        if (!icons)
            return icons.status();
        m_icons = icons.value();
        m_frame.icons = m_icons ? &*m_icons : nullptr;
        return Status::ok();
    }

    Result<Finish> spoolItems()
    {
        QByteArray record;
        QByteArray article;
        while (m_rows.next()) {
            std::optional<Thumbnail> picture;
            if (const QString reference = m_article.pictureReference(); !reference.isEmpty()) {
                auto found = pictureOf(reference);
                if (!found)
                    return found.status();
                picture = found.value();
            }
            const Thumbnail *shown = picture ? &*picture : nullptr;
            article.truncate(0);
            if (const Status written = m_article.write(shown, article); !written)
                return written;
            const auto item = m_article.facts();
            if (!item)
                return item.status();
            const QByteArray entryStart = searchEntryStart(item->key, item->name, shown);
            const QByteArray entryEnd = m_orders ? orderEntryEnd(item->price) : QByteArray();
            std::optional<QByteArray> feedBody;
            if (m_feed) {
                feedBody = feedEntryBody(item.value(), shown, m_layout.sharing.address);
                m_leftOut += !feedBody;
            }
            record.truncate(0);
            appendPart(record, article);
            appendPart(record, entryStart);
            appendPart(record, entryEnd);
            appendPart(record, feedBody.value_or(QByteArray()));
            appendPart(record, feedBody ? item->key.toUtf8() : QByteArray());
            m_indexHash.addData(entryStart);
            m_indexHash.addData(entryEnd);
            std::size_t stream = 0;
            if (m_request.sections) {
                m_groups.push_back(m_article.sortGroup());
                stream = streamOf(m_groups.back());
                m_indexHash.addData(QByteArray::number(m_groups.back().value_or(-1)));
            }
            if (const Status spooled = m_spool->append(stream, record); !spooled)
                return spooled;
            if (m_meter.tick(++m_count, m_total))
                return Finish::Stopped;
        }
        if (!m_rows.status())
            return m_rows.status();
        if (const Status finished = m_spool->finish(); !finished)
            return finished;
        return Finish::Done;
    }

    // The spool's stream of a section, numbered as the sections first occur in the catalog.
    std::size_t streamOf(const std::optional<qint64> &group)
    {
        const auto [known, added] = m_streams.try_emplace(group, m_streams.size());
        Q_UNUSED(added);
        return known->second;
    }

    // Each reference is looked up once a run: items share pictures.
    Result<Thumbnail> pictureOf(const QString &reference)
    {
        if (const auto known = m_thumbnails.constFind(reference); known != m_thumbnails.cend())
            return known.value();
        // Looked up as the classic catalog's picture copying looks it up.
        const std::optional<QString> file = m_context.files.findFile(reference);
        auto made = file ? m_pictures.thumbnailOf(*file, m_layout.pictureBox)
                         : m_pictures.placeholder(m_layout.pictureBox);
        if (made)
            m_thumbnails.insert(reference, made.value());
        return made;
    }

    Result<Finish> writePages()
    {
        const long long pageCount = (m_count + m_layout.itemsPerPage() - 1) / m_layout.itemsPerPage();
        auto index = SiteFile::create(m_context.files, m_staging.path(site::SearchIndexName));
        if (!index)
            return index.status();
        m_staged << site::SearchIndexName;
        writeSearchIndexStart(*index.value(), m_orders);
        std::unique_ptr<SiteFile> feed;
        if (m_feed) {
            auto created = SiteFile::create(m_context.files, m_staging.path(site::FeedName));
            if (!created)
                return created.status();
            m_staged << site::FeedName;
            feed = std::move(created).value();
            writeFeedStart(*feed, m_layout.sharing);
        }
        for (long long page = 1; page <= pageCount; ++page) {
            const Result<Finish> written = writePage(page, pageCount, *index.value(), feed.get());
            if (!written || written.value() == Finish::Stopped)
                return written;
        }
        writeSearchIndexEnd(*index.value());
        if (const Status closed = index.value()->close(); !closed)
            return closed;
        if (feed) {
            writeFeedEnd(*feed);
            if (const Status closed = feed->close(); !closed)
                return closed;
        }
        return Finish::Done;
    }

    // One page of the site, with its items' entries in the search index and the feed (when
    // there is one).
    Result<Finish> writePage(long long page, long long pageCount, SiteFile &index, SiteFile *feed)
    {
        const long long perPage = m_layout.itemsPerPage();
        const QString name = site::pageFileName(page);
        auto created = SiteFile::create(m_context.files, m_staging.path(name));
        if (!created)
            return created.status();
        m_staged << name;
        SiteFile &file = *created.value();
        file.writeBytes(pageStart(m_layout, m_frame, page));
        if (page == 1 && m_request.sections)
            file.writeBytes(sectionList(m_sections, perPage));
        file.writeBytes(itemsStart());
        const long long first = (page - 1) * perPage;
        for (long long place = first; place < std::min(m_count, page * perPage); ++place) {
            startGroup(file, place, place == first);
            const auto record = m_spool->next(m_request.sections ? streamOf(m_sections[m_section].group) : 0);
            if (!record)
                return record.status();
            QByteArrayView parts = record.value();
            file.writeBytes(takePart(parts));
            const QByteArrayView entryStart = takePart(parts);
            const QByteArrayView entryEnd = takePart(parts);
            writeSearchEntry(index, entryStart, page, entryEnd, place == 0);
            const QByteArrayView feedBody = takePart(parts);
            const QByteArrayView key = takePart(parts);
            if (feed && !feedBody.isEmpty())
                writeFeedEntry(*feed, itemAddress(m_layout.sharing.address, page, QString::fromUtf8(key)),
                               feedBody);
            if (m_meter.tick(m_count + place + 1, m_total))
                return Finish::Stopped;
        }
        file.writeBytes(m_request.sections ? "</div>\n</section>\n" : "</div>\n");
        file.writeBytes(pageEnd(m_layout, m_frame, page, pageCount));
        if (const Status closed = file.close(); !closed)
            return closed;
        return Finish::Done;
    }

    // Opens the grid that the item at `place` goes into: the page's, or with sections its
    // section's under its heading, at the start of a section and again on each page it spans.
    void startGroup(SiteFile &file, long long place, bool pageStart)
    {
        if (!m_request.sections) {
            if (pageStart)
                file.writeBytes("<div class=\"grid\">\n");
            return;
        }
        while (m_sections[m_section].first + m_sections[m_section].count <= place)
            ++m_section;
        const Section &current = m_sections[m_section];
        if (!pageStart && place == current.first)
            file.writeBytes("</div>\n</section>\n");
        if (pageStart || place == current.first)
            file.writeBytes(sectionStart(current));
    }

    Status writeFile(const QString &name, QByteArrayView bytes)
    {
        auto created = SiteFile::create(m_context.files, m_staging.path(name));
        if (!created)
            return created.status();
        m_staged << name;
        created.value()->writeBytes(bytes);
        return created.value()->close();
    }

    RunContext &m_context;
    const SiteRequest &m_request;
    const SiteLayout &m_layout;
    CatalogRows &m_rows;
    ThumbnailStore &m_pictures;
    const SiteStaging &m_staging;
    QHash<qint64, QString> m_groupNames;
    ItemArticle m_article;
    ProgressMeter m_meter;
    long long m_total = 0; // progress: every item read, then every item written
    long long m_count = 0; // the items read
    std::unique_ptr<ItemSpool> m_spool;
    std::vector<std::optional<qint64>> m_groups; // the items' sort groups in catalog order, with sections
    std::map<std::optional<qint64>, std::size_t> m_streams; // a section's stream in the spool
    std::vector<Section> m_sections;
    std::size_t m_section = 0;              // the section being written
    QHash<QString, Thumbnail> m_thumbnails; // picture reference -> its thumbnail
    std::optional<Thumbnail> m_logo;
    std::optional<SiteIcons> m_icons;
    bool m_orders = false; // the site takes orders
    bool m_feed = false;   // the site has a product feed
    QByteArray m_style;
    PageFrame m_frame;
    QCryptographicHash m_indexHash{QCryptographicHash::Sha1}; // of what the search index will hold
    long long m_leftOut = 0;
    QStringList m_staged;
};

} // namespace

Result<SiteWritten> writeWebCatalog(RunContext &context, const SiteRequest &request)
{
    ProgressMeter meter(context.user, context.state);
    meter.reset();
    const auto layout = SiteLayout::read(context.settings);
    if (!layout)
        return layout.status();
    QHash<qint64, QString> groupNames;
    if (request.sections) {
        auto names = readSortGroupNames(request.dbFile);
        if (!names)
            return names.status();
        groupNames = std::move(names).value();
    }
    auto rows = CatalogRows::open(request.dbFile, context.settings);
    if (!rows)
        return rows.status();
    if (const Status made = ensureFolder(context.files, request.folder); !made)
        return made;
    auto pictures = ThumbnailStore::open(context.files, request.folder);
    if (!pictures)
        return pictures.status();
    const auto staging = SiteStaging::prepare(request.folder);
    if (!staging)
        return staging.status();

    QStringList staged;
    long long leftOutOfFeed = 0;
    {
        SiteRun run(context, request, layout.value(), *rows.value(), *pictures.value(), staging.value(),
                    std::move(groupNames));
        const auto built = run.build();
        if (!built || built.value() == Finish::Stopped) {
            staging->discard();
            // What was made is kept for the next run; a failure to record it is not this run's news.
            (void)pictures.value()->saveRecord(true);
            if (!built)
                return built.status();
            return SiteWritten{{Finish::Stopped, {}}};
        }
        staged = run.staged();
        leftOutOfFeed = run.leftOutOfFeed();
    }
    if (const Status published = staging->publish(context.files, staged); !published)
        return published;
    if (const Status removed = pictures.value()->removeUnused(); !removed)
        return removed;
    if (const Status recorded = pictures.value()->saveRecord(false); !recorded)
        return recorded;
    meter.reset();
    if (staged.isEmpty())
        return SiteWritten{};
    return SiteWritten{{Finish::Done, withTrailingSeparator(request.folder) + site::pageFileName(1)},
                       leftOutOfFeed};
}

} // namespace zorbin
