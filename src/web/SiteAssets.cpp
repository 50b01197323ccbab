/*
 * Each accessor loads its file from the built-in resources under ":/web/" on its first call, keeps
 * it in a function-local static, and returns a view of it that stays valid while the program runs.
 * A file missing from the resources ends the program through qFatal.
 */
#include "web/SiteAssets.h"

#include <QByteArray>
#include <QFile>

namespace zorbin {
namespace {

// A file of src/web/assets, built in under ":/web/".
QByteArray readAsset(const char *name)
{
    QFile file(QStringLiteral(":/web/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("The web catalog's file %s is not built into the program.", name);
    return file.readAll();
}

} // namespace

QByteArrayView siteScript()
{
    // C++ runs this initialization once, even when calls come from several threads.
    static const QByteArray bytes = readAsset("site.js");
    return bytes;
}

QByteArrayView orderScript()
{
    static const QByteArray bytes = readAsset("order.js");
    return bytes;
}

QByteArrayView siteRules()
{
    static const QByteArray bytes = readAsset("site.css");
    return bytes;
}

QByteArrayView orderRules()
{
    static const QByteArray bytes = readAsset("order.css");
    return bytes;
}

} // namespace zorbin
