#include "mappages/kdmapschemehandler.h"

#include "mappages/mappageslog.h"
#include "mappages/mapscheme.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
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
    , m_pack(new KdMbTilesPack)
{
    m_packThread.setObjectName(QStringLiteral("offline map"));
    m_pack->moveToThread(&m_packThread);
    // The pack's database connection belongs to its thread: it is closed there.
    connect(&m_packThread, &QThread::finished, m_pack, &QObject::deleteLater);
    m_packThread.start();
}

KdMapSchemeHandler::~KdMapSchemeHandler()
{
    m_packThread.quit();
    m_packThread.wait();
}

void KdMapSchemeHandler::openOfflineMap(const QString &path)
{
    const int opening = ++m_lastOpening;
    KdMbTilesPack *pack = m_pack;
    QMetaObject::invokeMethod(pack, [this, pack, path, opening] {
        pack->open(path);
        const KdMbTilesPack::Summary summary = pack->summary();
        QMetaObject::invokeMethod(this, [this, summary, opening] {
            if (opening == m_lastOpening)
                emit offlineMapOpened(summary);
        });
    });
}

void KdMapSchemeHandler::setOsmPageOptions(const OsmPageOptions &options)
{
    m_osmPageOptions = options;
}

void KdMapSchemeHandler::requestStarted(QWebEngineUrlRequestJob *job)
{
    if (job->requestMethod() != QByteArrayLiteral("GET")) {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    // The pages' own requests, and the view's loading of a page, have this
    // origin or none; a page elsewhere gets nothing of ours.
    const QUrl initiator = job->initiator();
    if (!initiator.isEmpty() && !isMapPageUrl(initiator)) {
        qCWarning(lcMapPages) << "map scheme request from" << initiator.toString() << "refused";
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
    if (QFileInfo(canonical).fileName() != kOsmPageFile) {
        job->reply(mimeType, device);
        return;
    }
    auto *page = new QBuffer(job);
    page->setData(osmPageWithOptions(device->readAll(), m_osmPageOptions));
    page->open(QIODevice::ReadOnly);
    job->reply(mimeType, page);
}

void KdMapSchemeHandler::serveTile(QWebEngineUrlRequestJob *job)
{
    const TileAddress address = tileAddressFromPath(job->requestUrl().path());
    // The page may drop the request while the pack looks for the tile.
    QPointer<QWebEngineUrlRequestJob> pending(job);
    KdMbTilesPack *pack = m_pack;
    QMetaObject::invokeMethod(pack, [this, pack, address, pending] {
        const QByteArray data = pack->tile(address);
        const QByteArray mimeType = pack->summary().mimeType;
        QMetaObject::invokeMethod(this, [pending, data, mimeType] {
            if (!pending)
                return;
            if (data.isEmpty()) {
                pending->fail(QWebEngineUrlRequestJob::UrlNotFound);
                return;
            }
            auto *device = new QBuffer(pending.data());
            device->setData(data);
            device->open(QIODevice::ReadOnly);
            pending->reply(mimeType, device);
        });
    });
}
