#include "mappages/kdmapschemehandler.h"

#include "mappages/mappageslog.h"
#include "mappages/mapscheme.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QWebEngineUrlRequestJob>

namespace {

// The kinds of file the pages are made of; anything else beside them
// (the executable, for one) is not served.
QByteArray mimeTypeOf(const QString &suffix)
{
    if (suffix == QLatin1String("html"))
        return QByteArrayLiteral("text/html");
    if (suffix == QLatin1String("js"))
        return QByteArrayLiteral("text/javascript");
    if (suffix == QLatin1String("css"))
        return QByteArrayLiteral("text/css");
    if (suffix == QLatin1String("png"))
        return QByteArrayLiteral("image/png");
    return {};
}

} // namespace

KdMapSchemeHandler::KdMapSchemeHandler(const QString &pageDir, QObject *parent)
    : QWebEngineUrlSchemeHandler(parent)
    , m_pageDir(QFileInfo(pageDir).canonicalFilePath())
{
}

KdMbTilesPack::Status KdMapSchemeHandler::setOfflineMap(const QString &path)
{
    return m_pack.open(path);
}

void KdMapSchemeHandler::requestStarted(QWebEngineUrlRequestJob *job)
{
    if (job->requestMethod() != QByteArrayLiteral("GET")) {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    const QString host = job->requestUrl().host();
    if (host == kMapPagesHost)
        servePageFile(job);
    else if (host == kMapTilesHost)
        serveTile(job);
    else
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
}

void KdMapSchemeHandler::servePageFile(QWebEngineUrlRequestJob *job)
{
    const QString relative = job->requestUrl().path(QUrl::FullyDecoded);
    // The page names are links to their .html files; the canonical path is
    // the file itself, and it must lie inside the pages' folder.
    const QFileInfo file(m_pageDir + relative);
    const QString canonical = file.canonicalFilePath();
    const QByteArray mimeType = mimeTypeOf(QFileInfo(canonical).suffix().toLower());
    if (m_pageDir.isEmpty() || canonical.isEmpty() || !canonical.startsWith(m_pageDir + QLatin1Char('/'))
        || mimeType.isEmpty()) {
        qCWarning(lcMapPages) << "map page file refused:" << job->requestUrl().toString();
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    auto *device = new QFile(canonical, job);
    if (!device->open(QIODevice::ReadOnly)) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    job->reply(mimeType, device);
}

void KdMapSchemeHandler::serveTile(QWebEngineUrlRequestJob *job)
{
    const QByteArray data = m_pack.tile(tileAddressFromPath(job->requestUrl().path()));
    if (data.isEmpty()) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    auto *device = new QBuffer(job);
    device->setData(data);
    device->open(QIODevice::ReadOnly);
    job->reply(m_pack.mimeType(), device);
}
