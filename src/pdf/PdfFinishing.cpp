#include "pdf/PdfFinishing.h"

#include "pdf/PdfMarks.h"
#include "pdf/PdfQrCode.h"

#include <QBuffer>
#include <QDir>
#include <QIODevice>
#include <QImage>
#include <QImageWriter>
#include <QSet>
#include <exception>
#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>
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

// qpdf's output into a Qt device.
class DevicePipeline final : public Pipeline
{
public:
    explicit DevicePipeline(QIODevice &device) : Pipeline("zorbin output", nullptr), m_device(device) {}

    void write(unsigned char const *data, size_t length) override
    {
        const auto size = static_cast<qint64>(length);
        if (m_device.write(reinterpret_cast<const char *>(data), size) != size)
            throw WriteRefused{m_device.errorString()};
    }
    void finish() override {}

private:
    QIODevice &m_device;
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

QPDFObjectHandle rectangle(const QRectF &area)
{
    return QPDFObjectHandle::newArray(
        QPDFObjectHandle::Rectangle(area.left(), area.top(), area.right(), area.bottom()));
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

// A stream compressed as Flate, so that the content waiting to be written takes little memory.
QPDFObjectHandle flateStream(QPDF &pdf, const QByteArray &data)
{
    QPDFObjectHandle stream = pdf.newStream();
    // qCompress puts the length in four bytes before the zlib stream.
    const QByteArray compressed = qCompress(data).mid(4);
    stream.replaceStreamData(std::string(compressed.constData(), static_cast<std::size_t>(compressed.size())),
                             QPDFObjectHandle::newName("/FlateDecode"), QPDFObjectHandle::newNull());
    return stream;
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
        for (const PdfMarks::ItemMark &item : m_marks.items) {
            if (!hasPage(item.page) || item.name.isEmpty())
                continue;
            QPDFObjectHandle action = QPDFObjectHandle::newDictionary();
            action.replaceKey("/S", QPDFObjectHandle::newName("/URI"));
            action.replaceKey("/URI", QPDFObjectHandle::newString(item.address.toStdString()));
            QPDFObjectHandle annotation = linkAnnotation(item.name);
            annotation.replaceKey("/A", action);
            addAnnotation(item.page, annotation);
        }
    }

    // Each page's codes in one content stream after the page's own, which is wrapped in q/Q so
    // that the codes start from the page's default graphics state.
    void addQrCodes()
    {
        QByteArray drawings;
        int page = -1;
        const auto flush = [&] {
            if (!drawings.isEmpty() && hasPage(page)) {
                m_pages[static_cast<std::size_t>(page)].addPageContents(m_pdf.newStream(std::string("q\n")),
                                                                        true);
                m_pages[static_cast<std::size_t>(page)].addPageContents(flateStream(m_pdf, "Q\n" + drawings),
                                                                        false);
            }
            drawings.clear();
        };
        for (const PdfMarks::ItemMark &item : m_marks.items) {
            if (item.page != page) {
                flush();
                page = item.page;
            }
            if (!item.code.isEmpty())
                drawings += qrCodeDrawing(item.address, item.code);
        }
        flush();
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
        return QPDFObjectHandle::newArray(std::vector<QPDFObjectHandle>{
            m_pages[static_cast<std::size_t>(page)].getObjectHandle(), QPDFObjectHandle::newName("/Fit")});
    }

    QPDFObjectHandle linkAnnotation(const QRectF &area)
    {
        QPDFObjectHandle annotation = QPDFObjectHandle::newDictionary();
        annotation.replaceKey("/Type", QPDFObjectHandle::newName("/Annot"));
        annotation.replaceKey("/Subtype", QPDFObjectHandle::newName("/Link"));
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
};

} // namespace

Result<PdfFinishEnd> finishPdf(const QString &drawn, const PdfMarks &marks, int jpegQuality, QIODevice &out,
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
        {
            Finishing finishing(pdf, marks);
            finishing.addLinks();
            finishing.addQrCodes();
            finishing.addOutline();
            finishing.setInformation();
            if (jpegQuality > 0)
                finishing.storePicturesAt(jpegQuality);
        }
        if (progress(0))
            return PdfFinishEnd::Stopped;
        DevicePipeline pipeline(out);
        QPDFWriter writer(pdf);
        writer.setOutputPipeline(&pipeline);
        // The many small objects (links, pages, fonts' dictionaries) go compressed into object
        // streams; the pages' streams are copied as Qt compressed them.
        writer.setObjectStreamMode(qpdf_o_generate);
        writer.registerProgressReporter(
            std::make_shared<QPDFWriter::FunctionProgressReporter>([&](int percent) {
                if (progress(percent))
                    throw StopRequested{};
            }));
        writer.write();
        return PdfFinishEnd::Done;
    } catch (const StopRequested &) {
        return PdfFinishEnd::Stopped;
    } catch (const WriteRefused &refused) {
        return failure(refused.reason);
    } catch (const std::exception &error) {
        return failure(QString::fromUtf8(error.what()));
    }
}

} // namespace zorbin
