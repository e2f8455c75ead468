#pragma once

#include "app/platformsetup.h"
#include "dashcamfixture.h"
#include "filelist/filerowgeometry.h"
#include "filelist/kdplaylistmodel.h"
#include "mainwindow/pelmoramainwindow.h"
#include "playback/kdmediaplayer.h"
#include "playback/voopenglwidget.h"
#include "track/vofileinfomodel.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <QVector>

#include <functional>
#include <memory>

// Recordings for the player tests, made at test time from the base
// recordings of the fixture tool (3 s, 320 x 240) and from this folder's own
// (2 s, 200 x 120, white left half, black right half; and 10 s of a test
// pattern).
namespace PlaybackFixtures {

inline QString baseMp4() { return QStringLiteral(PELMORA_FIXTURE_DIR "/base.mp4"); }
inline QString baseMov() { return QStringLiteral(PELMORA_FIXTURE_DIR "/base.mov"); }
inline QString halvesMp4() { return QStringLiteral(PELMORA_MAINWINDOW_FIXTURE_DIR "/halves.mp4"); }
// 10 s, 160 x 120, a test pattern.
inline QString tenSecondsMp4() { return QStringLiteral(PELMORA_MAINWINDOW_FIXTURE_DIR "/ten-seconds.mp4"); }

// count valid samples; sample i drives at i knots, heading 3 * i degrees,
// with G counts i, -2 * i and 256.
inline QVector<FixtureRecord> drive(int count)
{
    QVector<FixtureRecord> records;
    for (int i = 0; i < count; ++i) {
        FixtureRecord r;
        r.year = 24;
        r.month = 4;
        r.day = 12;
        r.hour = 10;
        r.minute = i / 60;
        r.second = i % 60;
        r.lat = 3500.0f + 0.01f * i;
        r.lng = 13545.0f + 0.02f * i;
        r.speedKnot = float(i);
        r.course = float(3 * i);
        r.gx = i;
        r.gy = -2 * i;
        r.gz = 256;
        records << r;
    }
    return records;
}

// Three fixes a second apart from 10:mm:ss on 12 April 2024 (UTC), a clip of a trip, at knots, knots + 1, knots + 2.
inline QVector<FixtureRecord> tripFixes(int minute, int second, float knots, float fromLng)
{
    QVector<FixtureRecord> records;
    for (int i = 0; i < 3; ++i) {
        FixtureRecord r;
        r.year = 24;
        r.month = 4;
        r.day = 12;
        r.hour = 10;
        r.minute = minute;
        r.second = second + i;
        r.lat = 3500.0f;
        r.lng = fromLng + 0.5f * i;
        r.speedKnot = knots + float(i);
        r.course = 90.0f;
        r.gz = 256;
        records << r;
    }
    return records;
}

inline std::unique_ptr<VoFileInfoModel> makeRecording(const QString &dir, const QString &name,
                                                      const QVector<FixtureRecord> &records,
                                                      const QString &base = baseMp4())
{
    FixtureOptions options;
    if (base.endsWith(QLatin1String(".mov")))
        options.layout = FixtureLayout::Mov;
    const QString path = QDir(dir).filePath(name);
    QString error;
    if (!writeDashcamRecording(base, path, records, options, &error)) {
        qWarning("fixture: %s", qPrintable(error));
        return nullptr;
    }
    return std::make_unique<VoFileInfoModel>(name, path, dir);
}

inline void clearStore()
{
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("TARX"),
                    QStringLiteral("Pelmora Viewer"));
    store.clear();
    // What these tests read: Japanese and knots, not the locale's first start.
    store.setValue(QStringLiteral("g_settingKey_language"), 0);
    store.setValue(QStringLiteral("g_settingKey_speedUnit"), 1);
    store.sync();
}

// A main window on an empty store, shown; the caller waits for it to be exposed.
inline std::unique_ptr<PelmoraMainWindow> freshWindow()
{
    clearStore();
    auto window = std::make_unique<PelmoraMainWindow>(nullptr);
    window->show();
    return window;
}

// The rendered picture has colour in it (the test pattern), not the black
// of a renderer without a frame.
inline bool showsColour(VoOpenGLWidget *renderer)
{
    const QImage image = renderer->grabFramebuffer();
    for (int y = 0; y < image.height(); y += 4) {
        for (int x = 0; x < image.width(); x += 4) {
            const QColor c = image.pixelColor(x, y);
            if (c.saturation() > 128 && c.value() > 96)
                return true;
        }
    }
    return false;
}

// Answers the popup menu that is up: look sees each of its items in order,
// separators too; the menu closes and the item named choice is triggered.
// False when no menu is up or no item has that name.
inline bool pickFromPopupMenu(const QString &choice, const std::function<void(QAction *)> &look = {})
{
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    if (!menu)
        return false;
    QAction *chosen = nullptr;
    for (QAction *action : menu->actions()) {
        if (look)
            look(action);
        if (!action->isSeparator() && action->text() == choice)
            chosen = action;
    }
    if (!chosen) {
        menu->close();
        return false;
    }
    // Clicked where it is drawn, as the pointer would: the menu closes and
    // the item is triggered.
    QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(chosen).center());
    return true;
}

// A click as the window system delivers it: at pos of widget, through the
// window that shows it.
inline void clickInWindow(QWidget *widget, QPoint pos, Qt::MouseButton button = Qt::LeftButton)
{
    QWidget *window = widget->window();
    QTest::mouseClick(window->windowHandle(), button, Qt::NoModifier, widget->mapTo(window, pos));
}

// Every recording's row of the file list in the order shown, the clips of
// trips (folded or not) where their trip's row is.
inline QModelIndexList recordingRows(const QTreeView *view, const QModelIndex &parent = QModelIndex())
{
    QModelIndexList rows;
    const QAbstractItemModel *model = view->model();
    for (int r = 0; r < model->rowCount(parent); ++r) {
        const QModelIndex row = model->index(r, 0, parent);
        if (row.data(KdPlaylistModel::FileRole).value<VoFileInfoModel *>())
            rows << row;
        rows << recordingRows(view, row);
    }
    return rows;
}

// The row of the recording at path, in sight: a folded trip that holds it
// is opened by a click on its fold mark. Invalid when it is not listed.
inline QModelIndex shownRowOf(QTreeView *view, const QString &path)
{
    for (const QModelIndex &row : recordingRows(view)) {
        if (row.data(KdPlaylistModel::FileRole).value<VoFileInfoModel *>()->filePath() != path)
            continue;
        const QModelIndex trip = row.parent();
        if (trip.isValid() && !view->isExpanded(trip)) {
            view->scrollTo(trip);
            const QRect fold = foldMarkRect(view->visualRect(trip).top());
            QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, fold.center());
        }
        view->scrollTo(row);
        return row;
    }
    return QModelIndex();
}

// The i-th recording's row as recordingRows orders them, in sight.
inline QModelIndex shownRecordingRow(QTreeView *view, int i)
{
    const QModelIndexList rows = recordingRows(view);
    if (i < 0 || i >= rows.size())
        return QModelIndex();
    return shownRowOf(view, rows.at(i).data(KdPlaylistModel::FileRole).value<VoFileInfoModel *>()->filePath());
}

// What the window tests share: settings and recordings in folders of their
// own, and a fresh main window on an empty store for each test function.
class PlaybackWindowTest : public QObject
{
public:
    static void initMain() { prepareApplicationPlatform(); }

protected:
    QTemporaryDir m_settingsDir;
    QTemporaryDir m_dir;
    std::unique_ptr<PelmoraMainWindow> m_window;

    bool useOwnFolders()
    {
        if (!m_settingsDir.isValid() || !m_dir.isValid())
            return false;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsDir.path());
        return true;
    }
    bool openWindow()
    {
        m_window = freshWindow();
        return QTest::qWaitForWindowExposed(m_window.get());
    }
    // Shown and active: keys reach its focus widget as the window system sends them.
    bool openActiveWindow()
    {
        if (!openWindow())
            return false;
        m_window->activateWindow();
        return QTest::qWaitForWindowActive(m_window.get());
    }
};

} // namespace PlaybackFixtures
