/*
 * Carries out the two kinds of fetch on an SftpSession's client, each driven by the answers that
 * arrive during the client's turns. FolderListing opens a folder, keeps several name reads going
 * until the end of the folder, then closes the handle. FileReading opens a file, keeps many
 * fixed-size reads in flight, stores the pieces by offset, and take() joins them after checking
 * that they are contiguous and end where the file ended. A missing file or folder marks the fetch
 * missing rather than failing it; any other refusal fails the session. The answers capture `this`,
 * so a fetch must stay alive until done() says all of them have come.
 */
#include "publish/SftpFetching.h"

#include "publish/SftpSession.h"

namespace zorbin {
namespace {

using Reply = SftpClient::Reply;

// The longest file read: the publishing record of a catalog of a million files.
constexpr quint64 ReadLimit = 256 * 1024 * 1024;
constexpr quint32 ReadSize = 32 * 1024;
// Reads of a file, and of a folder's names, under way at once.
constexpr int ReadsAhead = 16;
constexpr int FolderReadsAhead = 4;

// Used for closes, whose outcome does not matter once the reading is over.
void ignore(const Reply &) {}

} // namespace

QString doingOf(const SftpSession &session, const Transport::Fetch &request)
{
    // Names fetches get the folder wording; every other kind gets the file wording.
    return request.kind == Transport::Fetch::Kind::Names
               ? QStringLiteral("לקרוא את רשימת הקבצים בתיקייה %1").arg(session.shown(request.path))
               : QStringLiteral("לקרוא את הקובץ %1 מהשרת").arg(session.shown(request.path));
}

FolderListing::FolderListing(SftpSession &session, const QString &folder, QString doing)
    : m_session(session), m_doing(std::move(doing))
{
    session.client().openFolder(session.remote(folder), [this](const Reply &reply) {
        if (reply.kind == SftpClient::HandleReply) {
            m_handle = reply.bytes;
            // FolderReadsAhead reads go out together.
            for (int i = 0; i < FolderReadsAhead; ++i)
                readMore();
        } else if (reply.code == SftpClient::NoSuchFile) {
            m_missing = true;
        } else {
            m_session.fail(m_session.refused(reply, m_doing));
        }
    });
}

void FolderListing::readMore()
{
    ++m_reading;
    m_session.client().readFolder(m_handle, [this](const Reply &reply) {
        --m_reading;
        if (reply.kind == SftpClient::NameReply) {
            for (const QString &name : reply.names) {
                if (name != QLatin1String(".") && name != QLatin1String(".."))
                    m_names << name;
            }
            // Each batch of names asks for one more batch until the end is seen, so up to four
            // reads stay in flight. Those still out after the end answer EndOfFile.
            if (!m_ended)
                readMore();
        } else if (reply.code == SftpClient::EndOfFile) {
            m_ended = true;
        } else {
            m_session.fail(m_session.refused(reply, m_doing));
        }
        // The handle is closed only once the end is known and no read is still out.
        if (m_ended && m_reading == 0)
            m_session.client().close(m_handle, ignore);
    });
}

Transport::Fetched FolderListing::take()
{
    return {std::move(m_names), {}};
}

FileReading::FileReading(SftpSession &session, const QString &path, QString doing)
    : m_session(session), m_doing(std::move(doing)), m_end(ReadLimit + 1)
{
    session.client().open(session.remote(path), SftpClient::ForReading, [this](const Reply &reply) {
        if (reply.kind == SftpClient::HandleReply) {
            m_handle = reply.bytes;
            m_opened = true;
            // Sixteen reads cover offsets 0 to 480 KB, leaving m_next at 512 KB.
            for (int i = 0; i < ReadsAhead; ++i)
                readAt(std::exchange(m_next, m_next + ReadSize), ReadSize);
        } else if (reply.code == SftpClient::NoSuchFile) {
            m_missing = true;
        } else {
            m_session.fail(m_session.refused(reply, m_doing));
        }
    });
}

void FileReading::readAt(quint64 offset, quint32 length)
{
    ++m_reading;
    m_session.client().read(m_handle, offset, length, [this, offset, length](const Reply &reply) {
        --m_reading;
        const auto got = quint32(reply.bytes.size());
        // A piece is kept only if it holds data and is no longer than what was asked.
        if (reply.kind == SftpClient::DataReply && got > 0 && got <= length) {
            m_pieces[offset] = reply.bytes;
            // For example, asking for 32768 bytes at 0 and getting 10000 leads to a read of 22768
            // bytes at 10000.
            if (got < length)
                readAt(offset + got, length - got); // the rest of a short read
            else if (m_next < m_end && m_next <= ReadLimit)
                readAt(std::exchange(m_next, m_next + ReadSize), ReadSize);
        } else if (reply.code == SftpClient::EndOfFile) {
            // Every read past the end answers EndOfFile, so the smallest offset is kept. A
            // 40000-byte file gives a short piece at 32768, then EndOfFile at 40000 and at 65536;
            // the end stays at 40000.
            m_end = std::min(m_end, offset);
        } else {
            m_session.fail(m_session.refused(reply, m_doing));
        }
        // Closes once no read is outstanding.
        if (m_reading == 0)
            m_session.client().close(m_handle, ignore);
    });
}

Transport::Fetched FileReading::take()
{
    if (m_missing)
        return {};
    QByteArray bytes;
    // The map yields pieces in offset order. Pieces at or past the end are dropped, and a gap
    // between pieces fails the fetch.
    for (const auto &[offset, piece] : m_pieces) {
        if (offset >= m_end)
            break;
        if (offset != quint64(bytes.size())) {
            m_session.fail(m_session.refused({}, m_doing)); // a piece missing: the file changed
            return {};
        }
        bytes += piece;
    }
    // The joined bytes must reach exactly the end that was seen, within ReadLimit.
    if (m_end > ReadLimit || quint64(bytes.size()) != m_end) {
        m_session.fail(m_session.refused({}, m_doing)); // too long to be a record
        return {};
    }
    return {{}, std::move(bytes)};
}

} // namespace zorbin
