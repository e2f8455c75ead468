/*
 * Runs the pack check on a pool thread and hands its result to the caller as a settings state. The
 * worker turns the status into a state, then queues a call to the application object's thread,
 * where the callback runs if the context still exists.
 */
#include "mainwindow/offlinepackcheck.h"

#include "mappages/kdmbtilespack.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

namespace {

// There is no default label, so a compiler can warn here when a status is added without a case.
OfflineMapState stateOf(KdMbTilesPack::Status status)
{
    switch (status) {
    case KdMbTilesPack::Ready:
        return OfflineMapState::Usable;
    case KdMbTilesPack::Missing:
        return OfflineMapState::Missing;
    case KdMbTilesPack::Unreadable:
        return OfflineMapState::Unreadable;
    case KdMbTilesPack::NotMbTiles:
        return OfflineMapState::NotMbTiles;
    case KdMbTilesPack::NoTiles:
        return OfflineMapState::NoTiles;
    case KdMbTilesPack::TooSlow:
        return OfflineMapState::TooSlow;
    case KdMbTilesPack::NoPack:
        break;
    }
    return OfflineMapState::NoPack;
}

} // namespace

OfflineMapCheck offlinePackCheck()
{
    return [](const QString &path, QObject *context, std::function<void(OfflineMapState)> done) {
        // The answer goes by way of the application object, which outlives
        // the worker; the context is looked at only on its own thread.
        QPointer<QObject> guard(context);
        // Captured by value, because the caller's arguments may be gone when the worker starts.
        QThreadPool::globalInstance()->start([path, guard, done] {
            const OfflineMapState state = stateOf(KdMbTilesPack::check(path));
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [guard, done, state] {
                    if (guard)
                        done(state);
                },
                Qt::QueuedConnection);
        });
    };
}
