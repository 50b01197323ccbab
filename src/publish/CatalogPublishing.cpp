/*
 * Turns the publish settings into a PublishTarget, lists the local files, picks a transport by
 * protocol and hands everything to publishFiles. Each step that fails returns a PublishResult
 * holding only its status. A failed publishFiles also carries the fingerprint of an unknown host
 * key when the transport met one.
 */
#include "publish/CatalogPublishing.h"

#include "model/CatalogSettings.h"
#include "model/PublishAddress.h"
#include "model/RunContext.h"
#include "model/UserPort.h"
#include "publish/CurlTransport.h"
#include "publish/LocalSite.h"
#include "publish/SftpTransport.h"

#include <QDir>
#include <QFileInfo>

namespace zorbin {
namespace {

const QString WhereToSetUp = QStringLiteral("ההגדרות נמצאות בקבוצה \"פרסום\" בלשונית \"כותרות לעמוד\".");

Result<PublishTarget> targetOf(const CatalogSettings &settings, const PublishRequest &request)
{
    // A blank address is checked before parsing so that its message can point to where it is set.
    if (settings.publishUrl.trimmed().isEmpty())
        return Status::fault(QStringLiteral("לא נקבעה כתובת לפרסום הקטלוג. %1").arg(WhereToSetUp));
    auto address = PublishAddress::parse(settings.publishUrl);
    if (!address)
        return address.status();
    if (settings.publishUser.trimmed().isEmpty())
        return Status::fault(QStringLiteral("לא נקבע שם המשתמש לפרסום הקטלוג. %1").arg(WhereToSetUp));
    // The user name is trimmed but the password is kept as typed. keyFile stays empty unless it is
    // set below, and certificates is empty when SSL_CERT_FILE is unset.
    PublishTarget target{address.value(),
                         settings.publishUser.trimmed(),
                         settings.publishPassword,
                         {},
                         userKnownHostsFile(),
                         request.trustedHostKey,
                         qEnvironmentVariable("SSL_CERT_FILE")};
    // A key file is an SFTP login's; FTP logs in by password whatever it says.
    if (target.address.protocol == PublishAddress::Protocol::Sftp &&
        !settings.publishKey.trimmed().isEmpty()) {
        target.keyFile = settings.publishKey.trimmed();
        // An unreadable key is reported by its name here, before any connection is tried.
        if (!QFileInfo(target.keyFile).isReadable())
            return Status::fault(
                QStringLiteral("לא ניתן לקרוא את קובץ המפתח %1. בדקו את השם שלו בהגדרות הפרסום.")
                    .arg(QDir::toNativeSeparators(target.keyFile)));
    }
    return target;
}

} // namespace

std::unique_ptr<Transport> transportTo(const PublishTarget &target)
{
    if (target.address.protocol == PublishAddress::Protocol::Sftp)
        return std::make_unique<SftpTransport>(target);
    // Any protocol other than SFTP, that is FTP and FTPS, goes to CurlTransport.
    return std::make_unique<CurlTransport>(target);
}

PublishResult publishCatalog(RunContext &context, const PublishRequest &request)
{
    const auto target = targetOf(context.settings, request);
    if (!target)
        return {target.status(), {}, {}};
    context.user.showStatus(QStringLiteral("קורא את קבצי הקטלוג"));
    auto local = listLocalFiles({request.siteFolder, request.pdf, request.leftOut});
    if (!local)
        return {local.status(), {}, {}};
    context.user.showStatus(QStringLiteral("מתחבר לשרת %1").arg(target->address.host));
    const std::unique_ptr<Transport> host = transportTo(target.value());
    const PublishOptions options{request.dryRun,
                                 request.checksum ? Comparison::Checksum : Comparison::QuickCheck};
    auto report = publishFiles(*host, std::move(local).value(), context.user, context.state, options);
    if (!report) {
        // The transport is asked after the failure; only the key's fingerprint goes into the
        // result, and it is empty when there was no unknown key.
        const auto unknownKey = host->unknownHostKey();
        return {report.status(), {}, unknownKey ? unknownKey->fingerprint() : QString()};
    }
    return {Status::ok(), std::move(report).value(), {}};
}

} // namespace zorbin
