// The shared network access manager (kit/qt/NetworkAccess.h). It lives here, in kit_core, because URL
// loading needs it and kit_core has no Qt GUI.
#include "kit/qt/NetworkAccess.h"

#include <QCoreApplication>
#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkDiskCache>
#include <QPointer>
#include <QStandardPaths>
#include <QThread>

namespace kit::qt {

namespace {

// A cookie jar that keeps nothing: no cookie is stored or sent.
class NoCookieJar : public QNetworkCookieJar {
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    QList<QNetworkCookie> cookiesForUrl(const QUrl&) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie>&, const QUrl&) override { return false; }
};

constexpr qint64 cacheSize = 100 * 1024 * 1024;

} // namespace

QNetworkAccessManager& networkAccessManager()
{
    static QPointer<QNetworkAccessManager> manager;
    if (manager)
        return *manager;
    Q_ASSERT(QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread());

    manager = new QNetworkAccessManager(QCoreApplication::instance());
    auto* cache = new QNetworkDiskCache(manager);
    QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + "/Ruverezu/url-cache";
    QDir().mkpath(folder);
    cache->setCacheDirectory(folder);
    cache->setMaximumCacheSize(cacheSize);
    manager->setCache(cache);
    manager->setCookieJar(new NoCookieJar(manager));
    manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    manager->setStrictTransportSecurityEnabled(false);
    return *manager;
}

} // namespace kit::qt
