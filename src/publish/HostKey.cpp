/*
 * Reads the key type from an SSH public key blob, gives its SHA-256 fingerprint and formats it as
 * a known_hosts line, which trustHostKey appends to a known_hosts file. Both the folder and the
 * file are created owner-only when missing.
 */
#include "publish/HostKey.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace zorbin {

QString HostKey::type() const
{
    // The blob opens with a 4-byte big-endian length followed by the type name, so a shorter blob
    // has no type.
    if (blob.size() < 4)
        return {};
    const quint32 length = qFromBigEndian<quint32>(blob.constData());
    // A length past the blob's end gives an empty type; with 15 bytes, a length of 11 reads bytes
    // 4 to 14.
    if (length > quint32(blob.size() - 4))
        return {};
    return QString::fromLatin1(blob.mid(4, qsizetype(length)));
}

QString HostKey::fingerprint() const
{
    const QByteArray digest = QCryptographicHash::hash(blob, QCryptographicHash::Sha256);
    // The 32-byte digest gives 43 base64 characters once the trailing '=' is dropped.
    return QStringLiteral("SHA256:") +
           QString::fromLatin1(digest.toBase64(QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals));
}

QByteArray HostKey::knownHostsLine(const QString &host, int port) const
{
    // Any port but 22 is written as "[host]:port", such as "[example.org]:2222".
    const QByteArray name =
        port == 22 ? host.toUtf8() : "[" + host.toUtf8() + "]:" + QByteArray::number(port);
    return name + ' ' + type().toLatin1() + ' ' + blob.toBase64() + '\n';
}

QString userKnownHostsFile()
{
    return QDir::home().filePath(QStringLiteral(".ssh/known_hosts"));
}

Status trustHostKey(const QString &file, const QString &host, int port, const HostKey &key)
{
    const auto fault = [&](const QString &reason) {
        return Status::fault(QStringLiteral("לא ניתן להוסיף את מפתח השרת %1 לקובץ %2: %3.")
                                 .arg(host, QDir::toNativeSeparators(file), reason));
    };
    const QString folder = QFileInfo(file).absolutePath();
    if (!QFileInfo::exists(folder)) {
        if (!QDir().mkpath(folder))
            return fault(QStringLiteral("לא ניתן ליצור את התיקייה"));
        QFile::setPermissions(folder,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QFile known(file);
    const bool existed = known.exists();
    // Append writes at the end, and ReadWrite lets the last byte be read first.
    if (!known.open(QIODevice::ReadWrite | QIODevice::Append))
        return fault(known.errorString());
    if (!existed)
        known.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // A file whose last line has no end would join our line to it.
    if (known.size() > 0 && known.seek(known.size() - 1) && known.read(1) != "\n")
        known.write("\n");
    const QByteArray line = key.knownHostsLine(host, port);
    // A short write or a failed flush both give the file's error string.
    if (known.write(line) != line.size() || !known.flush())
        return fault(known.errorString());
    return Status::ok();
}

} // namespace zorbin
