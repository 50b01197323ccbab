/*
 * Appends address links to a finished PDF as an incremental update. readBase reads the file's last
 * bytes to find the trailer: the offset after the last "startxref", and the /Size, /Root, /Info
 * and /ID of the cross-reference stream there. write uses that Base to number the new link
 * annotations from the old /Size upward, followed by the object streams that hold them.
 * UpdateWriter packs each annotation, and each page's rewritten annotation array, into object
 * streams of up to 100 objects. Its finish then writes a cross-reference stream whose /Prev leads
 * back to the old one, so add must not be called after finish.
 */
#include "pdf/PdfLinkUpdate.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace zorbin {
namespace {

// As many objects in a stream as qpdf puts in one.
constexpr std::size_t ObjectsPerStream = 100;

// A compressed stream's data as FlateDecode reads it (qCompress puts the length before it).
QByteArray deflated(const QByteArray &data)
{
    return qCompress(data).mid(4);
}

// The value of `key` in a dictionary's text, up to the first space, or up to and with `end`
// when given: "/Size 42", "/Root 2 0 R", "/ID [<..><..>]".
std::optional<QByteArray> valueOf(QByteArrayView dictionary, QByteArrayView key, QByteArrayView end = {})
{
    // Tries each occurrence of the key in turn, because a longer name may share its start.
    for (qsizetype at = dictionary.indexOf(key); at >= 0; at = dictionary.indexOf(key, at + 1)) {
        const qsizetype start = at + key.size();
        if (start >= dictionary.size() || dictionary[start] != ' ')
            continue; // a longer name that starts alike
        const qsizetype stop =
            end.isEmpty() ? dictionary.indexOf(' ', start + 1) : dictionary.indexOf(end, start + 1);
        if (stop < 0)
            return std::nullopt;
        // For "/Root 2 0 R" with end " R", stop is the index of " R", and the slice runs from
        // after the space through the end marker, giving "2 0 R"; without an end, "/Size 42 "
        // gives "42".
        return dictionary.sliced(start + 1, stop + end.size() - start - 1).toByteArray().trimmed();
    }
    return std::nullopt;
}

// A PDF literal string of bytes: the delimiters and the backslash escaped, other than printable
// ASCII in octal.
void appendLiteral(QByteArray &text, const QByteArray &bytes)
{
    text += '(';
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '(' || c == ')' || c == '\\') {
            text += '\\';
            text += c;
        } else if (byte < 0x20 || byte >= 0x7f) {
            text += '\\';
            text += char('0' + (byte >> 6));
            text += char('0' + ((byte >> 3) & 7));
            text += char('0' + (byte & 7));
        } else {
            text += c;
        }
    }
    text += ')';
}

// A link's annotation: its area in whole points, rounded outwards, and no border.
QByteArray annotation(const PdfMarks::AddressLink &link)
{
    const QRectF &area = link.area;
    QByteArray text = "<< /Subtype /Link /Rect [";
    // Floor on the left and lower edges and ceil on the right and upper edges, so the rectangle
    // never shrinks: 10.4 to 20.2 becomes [10 … 21].
    const auto whole = [](double value) { return QByteArray::number(static_cast<long long>(value)); };
    text += whole(std::floor(area.left())) + ' ' + whole(std::floor(area.top())) + ' ' +
            whole(std::ceil(area.right())) + ' ' + whole(std::ceil(area.bottom()));
    text += "] /Border [0 0 0] /A << /S /URI /URI ";
    appendLiteral(text, link.address);
    text += " >> >>";
    return text;
}

QByteArray reference(long long number)
{
    return QByteArray::number(number) + " 0 R";
}

// The fewest bytes, from 1 to 8, that hold the value: 255 takes 1, 70000 takes 3, and 0 takes 1.
int bytesFor(long long value)
{
    int bytes = 1;
    while (bytes < 8 && (value >> (8 * bytes)) != 0)
        ++bytes;
    return bytes;
}

// Writes the update's objects: object streams as they fill, then the cross-reference stream.
class UpdateWriter
{
public:
    // Link numbers start at the old /Size and object streams follow all links. With a size of 500
    // and 1200 links, the links are 500 to 1699 and the first stream is 1700, so every number is
    // known before a stream is written.
    UpdateWriter(const PdfLinkUpdate::Base &base, long long links,
                 const std::function<void(QByteArrayView)> &write)
        : m_base(base), m_write(write), m_offset(base.length), m_nextLink(base.size),
          m_nextStream(base.size + links)
    {}

    long long newLink() { return m_nextLink++; }

    // An object for the current stream, written when the stream is full.
    void add(long long number, const QByteArray &text)
    {
        // Recorded as a compressed entry in the stream still being filled, which is m_nextStream
        // until flush advances it.
        m_entries.push_back({number, 2, m_nextStream, static_cast<long long>(m_held.size())});
        m_held.push_back({number, text});
        if (m_held.size() == ObjectsPerStream)
            flush();
    }

    void flush()
    {
        if (m_held.empty())
            return;
        QByteArray header;
        QByteArray objects;
        for (const auto &[number, text] : m_held) {
            // The header pairs each object number with its offset counted from the first object,
            // and the header's length becomes /First.
            header += QByteArray::number(number) + ' ' + QByteArray::number(objects.size()) + ' ';
            objects += text + '\n';
        }
        const QByteArray data = deflated(header + objects);
        // The stream's own entry is taken before writing, while m_offset still points at where it
        // will start in the file.
        m_entries.push_back({m_nextStream, 1, m_offset, 0});
        put(QByteArray::number(m_nextStream) + " 0 obj\n<< /Type /ObjStm /N " +
            QByteArray::number(static_cast<qsizetype>(m_held.size())) + " /First " +
            QByteArray::number(header.size()) + " /Length " + QByteArray::number(data.size()) +
            " /Filter /FlateDecode >>\nstream\n");
        put(data);
        put("\nendstream\nendobj\n");
        // After the last flush this number is still unused, and finish takes it for the
        // cross-reference stream itself.
        ++m_nextStream;
        m_held.clear();
    }

    // The cross-reference stream of the update's objects (and itself), and the file's end.
    void finish()
    {
        flush();
        const long long self = m_nextStream;
        m_entries.push_back({self, 1, m_offset, 0});
        // Rewritten annotation arrays keep their old, lower numbers and come in between the new
        // ones, and /Index needs ascending runs.
        std::sort(m_entries.begin(), m_entries.end(),
                  [](const Entry &a, const Entry &b) { return a.number < b.number; });
        long long widest = 0;
        long long index = 0;
        for (const Entry &entry : m_entries) {
            widest = std::max(widest, entry.field);
            index = std::max(index, entry.index);
        }
        // The type field takes one byte; the other two widths fit the largest offset or stream
        // number and the largest index.
        const int fieldBytes = bytesFor(widest), indexBytes = bytesFor(index);
        QByteArray table;
        QByteArray subsections;
        for (std::size_t i = 0; i < m_entries.size(); ++i) {
            const Entry &entry = m_entries[i];
            // A subsection starts at each gap in numbering. Entries 12, 500, 501 and 502 give "12
            // 1 500 3".
            if (i == 0 || entry.number != m_entries[i - 1].number + 1) {
                std::size_t run = i + 1;
                while (run < m_entries.size() && m_entries[run].number == m_entries[run - 1].number + 1)
                    ++run;
                subsections += QByteArray::number(entry.number) + ' ' +
                               QByteArray::number(static_cast<qsizetype>(run - i)) + ' ';
            }
            // Fields are written big-endian at the widths given in /W.
            table += char(entry.type);
            for (int b = fieldBytes - 1; b >= 0; --b)
                table += char((entry.field >> (8 * b)) & 0xff);
            for (int b = indexBytes - 1; b >= 0; --b)
                table += char((entry.index >> (8 * b)) & 0xff);
        }
        const QByteArray data = deflated(table);
        const long long start = m_offset;
        QByteArray dictionary = QByteArray::number(self) + " 0 obj\n<< /Type /XRef /Size " +
                                QByteArray::number(self + 1) + " /Root " + m_base.root;
        if (!m_base.info.isEmpty())
            dictionary += " /Info " + m_base.info;
        if (!m_base.id.isEmpty())
            dictionary += " /ID " + m_base.id;
        // /Prev leads readers to the file's own cross-reference stream for every object this
        // update does not replace.
        dictionary += " /Prev " + QByteArray::number(m_base.xref) + " /Index [" + subsections.trimmed() +
                      "] /W [1 " + QByteArray::number(fieldBytes) + ' ' + QByteArray::number(indexBytes) +
                      "] /Length " + QByteArray::number(data.size()) + " /Filter /FlateDecode >>\nstream\n";
        put(dictionary);
        put(data);
        // startxref names this update's cross-reference stream, whose offset was taken before its
        // dictionary was written.
        put("\nendstream\nendobj\nstartxref\n" + QByteArray::number(start) + "\n%%EOF\n");
    }

private:
    struct Entry
    {
        long long number;
        int type;        // 1: at an offset; 2: in an object stream
        long long field; // the offset, or the object stream's number
        long long index; // in the object stream
    };

    // Keeps m_offset equal to the file's length, so the offsets recorded in entries are absolute.
    void put(QByteArrayView bytes)
    {
        m_write(bytes);
        m_offset += bytes.size();
    }

    // Both are held by reference, so the writer must not outlive the Base or the callback; in
    // write it lives only for the call.
    const PdfLinkUpdate::Base &m_base;
    const std::function<void(QByteArrayView)> &m_write;
    long long m_offset;
    long long m_nextLink;
    long long m_nextStream;
    std::vector<std::pair<long long, QByteArray>> m_held; // the current stream's objects
    std::vector<Entry> m_entries;
};

} // namespace

bool PdfLinkUpdate::readBase(QByteArrayView tail, long long length, Base &base)
{
    // The last startxref is taken, because it belongs to the newest section of the file.
    const qsizetype mark = tail.lastIndexOf(QByteArrayView("startxref"));
    if (mark < 0)
        return false;
    bool read = false;
    // Only the first line after the keyword is read as the offset.
    base.xref =
        tail.sliced(mark + 9).toByteArray().trimmed().split('\n').value(0).trimmed().toLongLong(&read);
    const long long tailStart = length - tail.size();
    // The cross-reference stream must lie inside the tail, because no other bytes are at hand.
    // tailStart converts its file offset into a position in the tail.
    if (!read || base.xref < tailStart || base.xref >= length)
        return false;
    const QByteArrayView object = tail.sliced(base.xref - tailStart);
    const qsizetype end = object.indexOf(QByteArrayView("stream"));
    // Only a cross-reference stream is accepted; a classic xref table, or an offset that lands
    // elsewhere, fails here.
    if (end < 0 || !object.first(end).contains(QByteArrayView("/Type /XRef")))
        return false;
    const QByteArrayView dictionary = object.first(end);
    const auto size = valueOf(dictionary, "/Size");
    const auto root = valueOf(dictionary, "/Root", " R");
    if (!size || !root)
        return false;
    base.size = size->toLongLong(&read);
    base.root = *root;
    base.info = valueOf(dictionary, "/Info", " R").value_or(QByteArray());
    base.id = valueOf(dictionary, "/ID", "]").value_or(QByteArray());
    base.length = length;
    // read holds the result of parsing /Size at this point.
    return read && base.size > 0;
}

void PdfLinkUpdate::write(const Base &base, const std::vector<Page> &pages,
                          const std::function<void(QByteArrayView)> &write,
                          const std::function<void(int)> &progress)
{
    // All links are counted first, because the writer puts the stream numbers after every link
    // number.
    long long links = 0;
    for (const Page &page : pages)
        links += static_cast<long long>(page.links.size());
    UpdateWriter update(base, links, write);
    long long done = 0;
    for (const Page &page : pages) {
        // A new version of the page's annotation array keeps the old references and adds the new
        // ones. The space is added only after something is already in the array, and the update
        // replaces the old array under its same number.
        QByteArray array = '[' + page.kept;
        for (const PdfMarks::AddressLink *link : page.links) {
            const long long number = update.newLink();
            update.add(number, annotation(*link));
            array += (array.size() > 1 ? " " : "") + reference(number);
        }
        update.add(page.annotations, array + ']');
        done += static_cast<long long>(page.links.size());
        // The share is counted in links, and dividing by at least 1 keeps a run without links from
        // dividing by zero.
        progress(static_cast<int>(100 * done / std::max(links, 1LL)));
    }
    // Writes the last, partly filled object stream and then the cross-reference stream that ends
    // the file.
    update.finish();
}

} // namespace zorbin
