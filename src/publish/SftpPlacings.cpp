#include "publish/SftpPlacings.h"

#include "publish/PublishRecord.h"
#include "publish/SftpSession.h"

#include <QDeadlineTimer>

namespace zorbin {
namespace {

using Reply = SftpClient::Reply;

// Bytes written that the host has not confirmed: a little more than a link of 100 Mbit/s
// carries in a round trip of 100 ms.
constexpr qint64 WritesAhead = 2 * 1024 * 1024;
// Bytes of requests that wait for the connection to take them.
constexpr qint64 QueueAhead = 512 * 1024;
// The bytes of a write: with its header, within one channel packet (32 KB).
constexpr qint64 WriteSize = 32 * 1024 - 128;
// The longest one turn waits for the network, in milliseconds.
constexpr int TurnWait = 50;

} // namespace

QString SftpPlacings::doing(const QString &path) const
{
    return QStringLiteral("לשלוח את הקובץ %1 לשרת").arg(m_session.shown(path));
}

void SftpPlacings::failed(const Reply &reply, const Placing &placing)
{
    m_session.fail(m_session.refused(reply, doing(placing.path)));
}

void SftpPlacings::startPlacing(int tag, const QString &path, Outgoing &source)
{
    if (!m_session.ready(doing(path)))
        return; // collect() tells the failure
    Placing &placing = m_placings.emplace_back();
    placing.tag = tag;
    placing.path = path;
    placing.source = &source;
    placing.temporary = m_session.remote(temporaryName(path));
    placing.target = m_session.remote(path);
    openNext();
}

// Opens the temporary files of the placings that wait, as far as OpenLimit allows.
void SftpPlacings::openNext()
{
    for (Placing &placing : m_placings) {
        if (m_open >= OpenLimit)
            return;
        if (placing.stage != Placing::Stage::Waiting)
            continue;
        placing.stage = Placing::Stage::Opening;
        ++m_open;
        m_session.client().open(placing.temporary, SftpClient::ForWriting,
                                [this, &placing](const Reply &reply) {
                                    if (reply.kind != SftpClient::HandleReply) {
                                        failed(reply, placing);
                                        return;
                                    }
                                    placing.handle = reply.bytes;
                                    placing.stage = Placing::Stage::Writing;
                                    if (placing.abandoned)
                                        discard(placing);
                                });
    }
}

void SftpPlacings::startRemoving(int tag, const QString &path)
{
    const QString doing = QStringLiteral("למחוק את הקובץ %1 מהשרת").arg(m_session.shown(path));
    if (!m_session.ready(doing))
        return;
    ++m_removals;
    m_session.client().remove(m_session.remote(path), [this, tag, doing](const Reply &reply) {
        --m_removals;
        if (!reply.isOk() && reply.code != SftpClient::NoSuchFile)
            m_session.fail(m_session.refused(reply, doing));
        else
            m_ended.push_back({tag, Transport::Outcome::Removed});
    });
}

void SftpPlacings::place(int tag)
{
    const auto placing = std::find_if(m_placings.begin(), m_placings.end(),
                                      [&](const Placing &one) { return one.tag == tag; });
    if (placing == m_placings.end() || placing->stage != Placing::Stage::Written)
        return;
    placing->stage = Placing::Stage::Renaming;
    m_session.renameOver(placing->temporary, placing->target,
                         [this, &placing = *placing](const Reply &reply) {
                             if (!reply.isOk())
                                 failed(reply, placing);
                             else
                                 end(placing, Transport::Outcome::Placed);
                         });
}

Result<std::vector<Transport::Ended>> SftpPlacings::collect(int patience)
{
    const QDeadlineTimer deadline(patience);
    for (;;) {
        write();
        if (const auto &failure = m_session.failure())
            return *failure;
        if (!m_ended.empty() || !underWay() || deadline.hasExpired())
            return std::exchange(m_ended, {});
        const QString what =
            m_placings.empty() ? QStringLiteral("למחוק קבצים מהשרת") : doing(m_placings.front().path);
        const auto wait = int(std::min<qint64>(TurnWait, deadline.remainingTime()));
        if (Status turned = m_session.client().turn(wait, what); !turned)
            return m_session.failWith(turned);
    }
}

// Whether a request is under way whose outcome will come without being asked for.
bool SftpPlacings::underWay() const
{
    return m_removals > 0 || std::any_of(m_placings.begin(), m_placings.end(), [](const Placing &placing) {
               return placing.stage != Placing::Stage::Written;
           });
}

void SftpPlacings::abandon()
{
    for (auto next = m_placings.begin(); next != m_placings.end();) {
        Placing &placing = *next++; // on before it may end
        if (placing.stage == Placing::Stage::Waiting)
            end(placing, Transport::Outcome::GivenUp);
        else if (placing.stage == Placing::Stage::Opening || placing.stage == Placing::Stage::Closing)
            placing.abandoned = true;
        else if (placing.stage == Placing::Stage::Writing)
            discard(placing);
        else if (placing.stage == Placing::Stage::Written)
            removeTemporary(placing);
    }
}

// Writes the next bytes of the placings, the earliest first, as far as the limits allow.
void SftpPlacings::write()
{
    for (Placing &placing : m_placings) {
        while (placing.stage == Placing::Stage::Writing) {
            if (m_writtenAhead >= WritesAhead || m_session.client().unsent() >= QueueAhead)
                return;
            writeNext(placing);
            if (m_session.failure())
                return;
        }
    }
}

// Writes the placing's next bytes, or closes it after its last.
void SftpPlacings::writeNext(Placing &placing)
{
    SftpClient &client = m_session.client();
    m_buffer.resize(WriteSize);
    const Result<qint64> read = placing.source->read(m_buffer.data(), WriteSize);
    if (!read) {
        m_session.fail(read.status());
        return;
    }
    const qint64 size = read.value();
    if (size == 0) {
        placing.stage = Placing::Stage::Closing;
        client.close(placing.handle, [this, &placing](const Reply &reply) {
            if (!reply.isOk()) {
                failed(reply, placing);
                return;
            }
            closed(placing);
        });
        return;
    }
    ++placing.writes;
    m_writtenAhead += size;
    client.write(placing.handle, quint64(std::exchange(placing.written, placing.written + size)),
                 QByteArrayView(m_buffer.constData(), size), [this, &placing, size](const Reply &reply) {
                     --placing.writes;
                     m_writtenAhead -= size;
                     const bool given = placing.stage >= Placing::Stage::Discarding;
                     if (!reply.isOk() && !given)
                         failed(reply, placing);
                     else
                         advance(placing);
                 });
}

void SftpPlacings::discard(Placing &placing)
{
    placing.stage = Placing::Stage::Discarding;
    m_session.client().close(placing.handle, [this, &placing](const Reply &) { closed(placing); });
}

void SftpPlacings::closed(Placing &placing)
{
    placing.closed = true;
    --m_open;
    openNext();
    advance(placing);
}

// Moves a placing on once what it waits for has come.
void SftpPlacings::advance(Placing &placing)
{
    if (!placing.closed || placing.writes > 0)
        return;
    if (placing.stage == Placing::Stage::Closing && !placing.abandoned) {
        placing.stage = Placing::Stage::Written;
        m_ended.push_back({placing.tag, Transport::Outcome::Written});
    } else if (placing.stage == Placing::Stage::Closing || placing.stage == Placing::Stage::Discarding) {
        removeTemporary(placing);
    }
}

// Left there, it would be the journal's to remove: the next run would remove it.
void SftpPlacings::removeTemporary(Placing &placing)
{
    placing.stage = Placing::Stage::Removing;
    m_session.client().remove(placing.temporary,
                              [this, &placing](const Reply &) { end(placing, Transport::Outcome::GivenUp); });
}

void SftpPlacings::end(Placing &placing, Transport::Outcome outcome)
{
    m_ended.push_back({placing.tag, outcome});
    m_placings.remove_if([&](const Placing &other) { return &other == &placing; });
}

} // namespace zorbin
