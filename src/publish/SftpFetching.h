#pragma once

#include "publish/SftpClient.h"
#include "publish/Transport.h"

#include <map>

namespace zorbin {

class SftpSession;

// What a fetch does, for a message: "לקרוא את הקובץ X מהשרת".
QString doingOf(const SftpSession &session, const Transport::Fetch &request);

// A list or a read of an SftpTransport under way (Transport::fetch()): its requests are sent
// when it is made, its answers fill it in, and several are under way at once.
class SftpFetching
{
public:
    virtual ~SftpFetching() = default;
    virtual bool done() const = 0;
    // What it fetched, once done.
    virtual Transport::Fetched take() = 0;
};

// The names in a folder: the folder opened, then its names read a few batches ahead.
class FolderListing final : public SftpFetching
{
public:
    FolderListing(SftpSession &session, const QString &folder, QString doing);
    bool done() const override { return m_missing || (m_ended && m_reading == 0); }
    Transport::Fetched take() override;

private:
    void readMore();

    SftpSession &m_session;
    QString m_doing;
    QByteArray m_handle;
    bool m_missing = false;
    bool m_ended = false;
    int m_reading = 0;
    QStringList m_names;
};

// The bytes of a small file: the file opened, then read many pieces ahead.
class FileReading final : public SftpFetching
{
public:
    FileReading(SftpSession &session, const QString &path, QString doing);
    bool done() const override { return m_missing || (m_opened && m_reading == 0); }
    Transport::Fetched take() override;

private:
    void readAt(quint64 offset, quint32 length);

    SftpSession &m_session;
    QString m_doing;
    QByteArray m_handle;
    bool m_missing = false;
    bool m_opened = false;
    std::map<quint64, QByteArray> m_pieces; // by offset
    quint64 m_next = 0;
    quint64 m_end; // where the end of the file was met
    int m_reading = 0;
};

} // namespace zorbin
