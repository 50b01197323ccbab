#include "pdf/PdfFinishing.h"

#include "pdf/PdfLinkUpdate.h"
#include "pdf/PdfMarks.h"

#include <QBuffer>
#include <QDir>
#include <QIODevice>
#include <QImage>
#include <QImageWriter>
#include <QSet>
#include <array>
#include <cmath>
#include <exception>
#include <map>
#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <stdexcept>
#include <string>

namespace zorbin {
namespace {

// Thrown through qpdf's writer when the user asks to stop.
struct StopRequested
{
};

// Thrown through qpdf's writer when the output refuses bytes.
struct WriteRefused
{
    QString reason;
};

// qpdf's output into a Qt device, counted, its last bytes kept for the update that follows.
class DevicePipeline final : public Pipeline
{
public:
    explicit DevicePipeline(QIODevice &device) : Pipeline("zorbin output", nullptr), m_device(device) {}

    void write(unsigned char const *data, size_t length) override
    {
        append(QByteArrayView(reinterpret_cast<const char *>(data), static_cast<qsizetype>(length)));
    }
    void append(QByteArrayView bytes)
    {
        if (m_device.write(bytes.data(), bytes.size()) != bytes.size())
            throw WriteRefused{m_device.errorString()};
        m_written += bytes.size();
        m_tail.append(bytes);
        if (m_tail.size() > 2 * TailBytes)
            m_tail.remove(0, m_tail.size() - TailBytes);
    }
    void finish() override {}

    long long written() const { return m_written; }
    // At least the last TailBytes written (all when fewer).
    const QByteArray &tail() const { return m_tail; }

private:
    // Enough for the cross-reference stream that qpdf ends a file with, for a million objects.
    static constexpr qsizetype TailBytes = 4 * 1024 * 1024;
    QIODevice &m_device;
    long long m_written = 0;
    QByteArray m_tail;
};

std::string utf8(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

QPDFObjectHandle textString(const QString &text)
{
    return QPDFObjectHandle::newUnicodeString(utf8(text));
}

// A date as the document information keeps it: D:YYYYMMDDHHmmSS and the offset from UTC.
std::string pdfDate(const QDateTime &when)
{
    const int offset = when.offsetFromUtc() / 60;
    const QString zone = offset == 0 ? QStringLiteral("Z")
                                     : QStringLiteral("%1%2'%3'")
                                           .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                                           .arg(std::abs(offset) / 60, 2, 10, QLatin1Char('0'))
                                           .arg(std::abs(offset) % 60, 2, 10, QLatin1Char('0'));
    return utf8(QStringLiteral("D:") + when.toString(QStringLiteral("yyyyMMddHHmmss")) + zone);
}

class Finishing
{
public:
    Finishing(QPDF &pdf, const PdfMarks &marks) : m_pdf(pdf), m_marks(marks)
    {
        m_pages = QPDFPageDocumentHelper(pdf).getAllPages();
        // Links draw no border; one array serves them all.
        m_noBorder = pdf.makeIndirectObject(QPDFObjectHandle::parse("[0 0 0]"));
    }

    void addLinks()
    {
        for (const PdfMarks::PageLink &link : m_marks.pageLinks) {
            if (!hasPage(link.page) || !hasPage(link.target))
                continue;
            QPDFObjectHandle annotation = linkAnnotation(link.area);
            annotation.replaceKey("/Dest", destination(link.target));
            addAnnotation(link.page, annotation);
        }
        // The links to addresses are many (one an item): they are appended after qpdf has
        // written the file (PdfLinkUpdate) into an annotation array of their page's own.
        std::map<int, std::vector<const PdfMarks::AddressLink *>> byPage;
        for (const PdfMarks::AddressLink &link : m_marks.addressLinks) {
            if (hasPage(link.page) && !link.area.isEmpty())
                byPage[link.page].push_back(&link);
        }
        for (auto &[page, links] : byPage) {
            QPDFObjectHandle pageObject = m_pages[static_cast<std::size_t>(page)].getObjectHandle();
            QPDFObjectHandle annotations = pageObject.getKey("/Annots");
            if (!annotations.isArray())
                annotations = QPDFObjectHandle::newArray();
            if (!annotations.isIndirect()) {
                annotations = m_pdf.makeIndirectObject(annotations);
                pageObject.replaceKey("/Annots", annotations);
            }
            m_linked.push_back({annotations, std::move(links)});
        }
    }

    bool hasAddressLinks() const { return !m_linked.empty(); }

    // The pages whose links to addresses are to be appended, with the numbers that `writer`
    // gave their annotation arrays and the annotations those hold.
    std::vector<PdfLinkUpdate::Page> linkedPages(QPDFWriter &writer) const
    {
        std::vector<PdfLinkUpdate::Page> pages;
        for (const auto &[annotations, links] : m_linked) {
            PdfLinkUpdate::Page page;
            page.annotations = writtenNumber(writer, annotations);
            QPDFObjectHandle array = annotations; // qpdf reads through a handle it may change
            for (const QPDFObjectHandle &kept : array.getArrayAsVector()) {
                if (kept.isIndirect())
                    page.kept += (page.kept.isEmpty() ? "" : " ") +
                                 QByteArray::number(writtenNumber(writer, kept)) + " 0 R";
            }
            page.links = links;
            pages.push_back(std::move(page));
        }
        return pages;
    }

    // Each overlay in a content stream after the page's own, which is wrapped in q/Q so that the
    // overlay starts from the page's default graphics state.
    void addOverlays()
    {
        for (const PdfMarks::Overlay &overlay : m_marks.overlays) {
            if (!hasPage(overlay.page) || overlay.content.isEmpty())
                continue;
            QPDFPageObjectHelper &page = m_pages[static_cast<std::size_t>(overlay.page)];
            page.addPageContents(m_pdf.newStream(std::string("q\n")), true);
            QPDFObjectHandle stream = m_pdf.newStream();
            stream.replaceStreamData(
                std::string(overlay.content.constData(), static_cast<std::size_t>(overlay.content.size())),
                QPDFObjectHandle::newName("/FlateDecode"), QPDFObjectHandle::newNull());
            page.addPageContents(stream, false);
        }
    }

    void addOutline()
    {
        QPDFObjectHandle root = m_pdf.getRoot();
        std::vector<QPDFObjectHandle> entries;
        for (const PdfMarks::Bookmark &bookmark : m_marks.bookmarks) {
            if (hasPage(bookmark.page)) {
                QPDFObjectHandle entry = m_pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
                entry.replaceKey("/Title", textString(bookmark.title));
                entry.replaceKey("/Dest", destination(bookmark.page));
                entries.push_back(entry);
            }
        }
        if (entries.empty())
            return;
        QPDFObjectHandle outlines = m_pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        outlines.replaceKey("/Type", QPDFObjectHandle::newName("/Outlines"));
        outlines.replaceKey("/First", entries.front());
        outlines.replaceKey("/Last", entries.back());
        outlines.replaceKey("/Count", QPDFObjectHandle::newInteger(static_cast<long long>(entries.size())));
        for (std::size_t n = 0; n < entries.size(); ++n) {
            entries[n].replaceKey("/Parent", outlines);
            if (n > 0)
                entries[n].replaceKey("/Prev", entries[n - 1]);
            if (n + 1 < entries.size())
                entries[n].replaceKey("/Next", entries[n + 1]);
        }
        root.replaceKey("/Outlines", outlines);
        // The reader opens with its side panel on the bookmarks.
        root.replaceKey("/PageMode", QPDFObjectHandle::newName("/UseOutlines"));
    }

    void setInformation()
    {
        QPDFObjectHandle trailer = m_pdf.getTrailer();
        QPDFObjectHandle info = trailer.getKey("/Info");
        if (!info.isDictionary()) {
            info = m_pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
            trailer.replaceKey("/Info", info);
        }
        const std::pair<const char *, const QString &> texts[] = {
            {"/Title", m_marks.title}, {"/Author", m_marks.author}, {"/Subject", m_marks.subject}};
        for (const auto &[key, text] : texts) {
            if (text.isEmpty())
                info.removeKey(key);
            else
                info.replaceKey(key, textString(text));
        }
        if (m_marks.created.isValid())
            info.replaceKey("/CreationDate", QPDFObjectHandle::newString(pdfDate(m_marks.created)));
        m_pdf.getRoot().replaceKey("/Lang", textString(m_marks.language));
    }

    // Pictures Qt stored as JPEG (at its own quality), each once, stored again at `quality`
    // where that is smaller.
    void storePicturesAt(int quality)
    {
        QSet<QPair<int, int>> seen;
        for (QPDFPageObjectHelper &page : m_pages) {
            for (auto &[name, image] : page.getImages()) {
                Q_UNUSED(name);
                const QPDFObjGen id = image.getObjGen();
                if (seen.contains({id.getObj(), id.getGen()}))
                    continue;
                seen.insert({id.getObj(), id.getGen()});
                if (!image.getDict().getKey("/Filter").isNameAndEquals("/DCTDecode"))
                    continue;
                const std::shared_ptr<Buffer> stored = image.getRawStreamData();
                const QImage picture = QImage::fromData(
                    QByteArrayView(stored->getBuffer(), static_cast<qsizetype>(stored->getSize())), "JPEG");
                if (picture.isNull())
                    continue;
                QByteArray again;
                QBuffer buffer(&again);
                buffer.open(QIODevice::WriteOnly);
                QImageWriter writer(&buffer, "jpeg");
                writer.setQuality(quality);
                if (writer.write(picture) && static_cast<std::size_t>(again.size()) < stored->getSize())
                    image.replaceStreamData(
                        std::string(again.constData(), static_cast<std::size_t>(again.size())),
                        QPDFObjectHandle::newName("/DCTDecode"), QPDFObjectHandle::newNull());
            }
        }
    }

private:
    bool hasPage(int page) const { return page >= 0 && static_cast<std::size_t>(page) < m_pages.size(); }

    QPDFObjectHandle destination(int page)
    {
        return QPDFObjectHandle::newArray(
            std::vector<QPDFObjectHandle>{m_pages[static_cast<std::size_t>(page)].getObjectHandle(), m_fit});
    }

    // An area in whole points, rounded outwards; areas of the same corners share one array.
    QPDFObjectHandle rectangle(const QRectF &area)
    {
        const std::array<int, 4> corners{
            static_cast<int>(std::floor(area.left())), static_cast<int>(std::floor(area.top())),
            static_cast<int>(std::ceil(area.right())), static_cast<int>(std::ceil(area.bottom()))};
        auto known = m_rectangles.find(corners);
        if (known == m_rectangles.end()) {
            std::vector<QPDFObjectHandle> numbers;
            for (const int corner : corners)
                numbers.push_back(QPDFObjectHandle::newInteger(corner));
            known = m_rectangles.emplace(corners, QPDFObjectHandle::newArray(numbers)).first;
        }
        return known->second;
    }

    // The number of an object as `writer` wrote it; every object it renumbers is of generation 0,
    // which the appended object streams need.
    static long long writtenNumber(QPDFWriter &writer, const QPDFObjectHandle &object)
    {
        const QPDFObjGen written = writer.getRenumberedObjGen(object.getObjGen());
        if (written.getGen() != 0)
            throw std::runtime_error("an object of generation " + std::to_string(written.getGen()));
        return written.getObj();
    }

    QPDFObjectHandle linkAnnotation(const QRectF &area)
    {
        QPDFObjectHandle annotation = QPDFObjectHandle::newDictionary();
        annotation.replaceKey("/Subtype", m_linkName);
        annotation.replaceKey("/Rect", rectangle(area));
        annotation.replaceKey("/Border", m_noBorder);
        return annotation;
    }

    void addAnnotation(int page, const QPDFObjectHandle &annotation)
    {
        QPDFObjectHandle pageObject = m_pages[static_cast<std::size_t>(page)].getObjectHandle();
        QPDFObjectHandle annotations = pageObject.getKey("/Annots");
        if (!annotations.isArray()) {
            annotations = QPDFObjectHandle::newArray();
            pageObject.replaceKey("/Annots", annotations);
        }
        annotations.appendItem(m_pdf.makeIndirectObject(annotation));
    }

    QPDF &m_pdf;
    const PdfMarks &m_marks;
    std::vector<QPDFPageObjectHelper> m_pages;
    QPDFObjectHandle m_noBorder;
    // A catalog has a link for every item: the objects that links share are made once, and
    // qpdf writes a shared direct object wherever it stands. (Each object qpdf holds costs a few
    // hundred bytes; made for every link, they took 3 KB a link.)
    QPDFObjectHandle m_linkName = QPDFObjectHandle::newName("/Link");
    QPDFObjectHandle m_uriName = QPDFObjectHandle::newName("/URI");
    QPDFObjectHandle m_fit = QPDFObjectHandle::newName("/Fit");
    std::map<std::array<int, 4>, QPDFObjectHandle> m_rectangles; // by their corners in whole points
    // The pages with links to addresses: their annotation arrays and the links.
    std::vector<std::pair<QPDFObjectHandle, std::vector<const PdfMarks::AddressLink *>>> m_linked;
};

} // namespace

namespace {

// Thrown when the file qpdf wrote does not end as the update after it needs.
struct UnexpectedEnd
{
};

// Writes the finished file through `pipeline`: qpdf's writer, then the links to addresses
// appended. The progress is qpdf's first, then the links'.
void writeFinished(QPDF &pdf, const Finishing &finishing, DevicePipeline &pipeline,
                   const std::function<bool(int percent)> &progress)
{
    const int qpdfShare = finishing.hasAddressLinks() ? 70 : 100;
    const auto report = [&progress](int percent) {
        if (progress(percent))
            throw StopRequested{};
    };
    QPDFWriter writer(pdf);
    writer.setOutputPipeline(&pipeline);
    // The many small objects (links, pages, fonts' dictionaries) go compressed into object
    // streams; the pages' streams are copied as Qt compressed them.
    writer.setObjectStreamMode(qpdf_o_generate);
    writer.registerProgressReporter(std::make_shared<QPDFWriter::FunctionProgressReporter>(
        [&](int percent) { report(percent * qpdfShare / 100); }));
    writer.write();
    if (!finishing.hasAddressLinks())
        return;
    PdfLinkUpdate::Base base;
    if (!PdfLinkUpdate::readBase(QByteArrayView(pipeline.tail()), pipeline.written(), base))
        throw UnexpectedEnd{};
    PdfLinkUpdate::write(
        base, finishing.linkedPages(writer), [&pipeline](QByteArrayView bytes) { pipeline.append(bytes); },
        [&](int percent) { report(qpdfShare + percent * (100 - qpdfShare) / 100); });
}

} // namespace

Result<Finish> finishPdf(const QString &drawn, const PdfMarks &marks, int jpegQuality, QIODevice &out,
                         const QString &shownName, const std::function<bool(int percent)> &progress)
{
    const auto failure = [&shownName](const QString &reason) {
        return Status::fault(QStringLiteral("לא ניתן להשלים את קובץ ה-PDF %1: %2")
                                 .arg(QDir::toNativeSeparators(shownName), reason));
    };
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processFile(QFile::encodeName(drawn).constData());
        Finishing finishing(pdf, marks);
        finishing.addLinks();
        finishing.addOverlays();
        finishing.addOutline();
        finishing.setInformation();
        if (jpegQuality > 0)
            finishing.storePicturesAt(jpegQuality);
        if (progress(0))
            return Finish::Stopped;
        DevicePipeline pipeline(out);
        writeFinished(pdf, finishing, pipeline, progress);
        return Finish::Done;
    } catch (const StopRequested &) {
        return Finish::Stopped;
    } catch (const WriteRefused &refused) {
        return failure(refused.reason);
    } catch (const UnexpectedEnd &) {
        return failure(QStringLiteral("הקובץ שנכתב אינו מסתיים כמצופה"));
    } catch (const std::exception &error) {
        return failure(QString::fromUtf8(error.what()));
    }
}

} // namespace zorbin
