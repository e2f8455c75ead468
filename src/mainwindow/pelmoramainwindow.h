#pragma once

#include "chrome/vobasicwindow.h"

#include "mainwindow/recordingtrip.h"
#include "playback/playbackcontroller.h"
#include "trips/channelpairing.h"

#include <QList>
#include <QModelIndex>
#include <QPointer>
#include <QScopedPointer>
#include <QStringList>
#include <QUrl>

namespace Ui {
class PelmoraMainWindow;
}

class KdMediaPlayer;
class QByteArray;
class QMenu;
class QPushButton;
class MapBridge;
class Playlist;
class TripBook;
class TrackExportJob;
class TripCatalogue;
struct TripTexts;
class VoFileInfoModel;

// The application's only top-level window: every widget of the screen, and
// the wiring between them and the objects that do the work (the playlist,
// the playback controller, the map page). Its work is split into one source
// unit per concern: form and state (this file's .cpp), telemetry, playlist,
// window events, player, controls, map and clips.
class PelmoraMainWindow : public VoBasicWindow
{
    Q_OBJECT

public:
    explicit PelmoraMainWindow(QWidget *parent);
    ~PelmoraMainWindow() override;

    // Puts the read-outs, needles, trip figures and progress slider back to idle.
    void resetTelemetry();
    void setPlayControlsEnabled(bool enabled);
    // Loads the page for the stored map type and language into the map view
    // (the OpenStreetMap page once its offline pack, if any, is opened).
    void loadMapPage();
    // Sends the current file's route, in the shown page's datum, to the page.
    void showTrackOnMap();
    // The map type whose page the stored settings show, read now: the
    // OpenStreetMap page stands in for a vendor page without its key.
    int shownMapType() const;
    // Opens the file in a new player and starts it, with the other channels
    // of its moment beside it (the moment's main channel plays the sound, and
    // file shows large); callers stop the previous playback first, except
    // at the end of a file.
    void playFile(VoFileInfoModel *file);
    void pausePlay();
    void resumePlay();
    // Checks button and unchecks the other speed buttons.
    void checkSpeedButton(QPushButton *button);
    // Adds a recording to the playlist unless its path is listed already.
    void addFile(const QString &path);
    // Stops, adds or finds the recording and plays it.
    void addAndPlayFile(const QString &path);
    // The local video files among dropped URLs, in their order.
    QStringList videoFilesFromUrls(const QList<QUrl> &urls) const;
    // The local video files and folders among dropped URLs, in their order.
    QStringList droppedPaths(const QList<QUrl> &urls) const;
    // Files named on the command line: the recordings among them join the
    // playlist as dropped ones do, and the first plays; folders as by
    // openFolder.
    void openFiles(const QStringList &paths);
    // Every recording below folder joins the playlist and the first in list
    // order plays; one line says how many were added and skipped.
    void openFolder(const QString &folder);

    int playState() const;
    float playRate() const;
    VoFileInfoModel *currentFile() const;
    QList<VoFileInfoModel *> fileList() const;
    Playlist *playlist() const { return m_playlist; }
    KdMediaPlayer *player() const;
    PlaybackController *playback() const { return m_playback; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool nativeEvent(const QByteArray &eventType, void *message, long *result) override;
    void changeEvent(QEvent *event) override;

private slots:
    void stopPlay();
    void autoPlayNext();
    void updateVideoInfo();
    void updateProgress();
    void willDeleteFileSlot(QModelIndex index);
    void trackLoadedSlot(VoFileInfoModel *file);
    void trackProgressSlot(int done, int total);
    void showAppSettingSlot();
    void mapLoadFinishedSlot(bool isok);
    void playErrorSlot();
    void snapshotTakenSlot(const QString &path, bool saved, const QString &error);
    void tripsChangedSlot();
    void posChangedSlot(double pos);
    void willCloseSlot();
    void showCustomMenuSlot(void *data);
    void keepVideoAspectSlot();
    void playWidgetKeyEventSlot(int key);
    void on_pushBtn_open_dir_clicked();
    // Asks for a folder and opens it.
    void openFolderSlot();
    // The open button's menu: open files or a folder.
    void openMenuSlot(const QPoint &pos);
    // The file list's menu: export the row's track or all, open a folder.
    void fileListMenuSlot(const QPoint &pos);
    void on_treeView_filelist_doubleClicked(QModelIndex index);
    void on_pushBtn_zoom_in_clicked();
    void on_pushBtn_speed_fast_1_clicked();
    void on_horizontalSlider_progress_valueChanged(int value);
    void on_horizontalSlider_progress_sliderPressed();
    void on_horizontalSlider_progress_sliderReleased();
    void on_pushBtn_play_clicked();
    void on_pushBtn_stop_clicked();
    void on_pushBtn_lastFrame_clicked();
    void on_pushBtn_nextFrame_clicked();
    void on_pushBtn_capture_clicked();
    void on_pushBtn_speed_slow_2_clicked();
    void on_pushBtn_speed_slow_1_clicked();
    void on_pushBtn_speed_normal_clicked();
    void on_pushBtn_speed_fast_2_clicked();
    void on_pushBtn_speed_fast_3_clicked();
    void on_horizontalSlider_volume_sliderPressed();
    void on_horizontalSlider_volume_sliderReleased();
    void on_horizontalSlider_volume_valueChanged(int value);
    void on_pushBtn_mute_clicked();
    void on_pushBtn_fullscreen_clicked();
    void on_pushBtn_zoom_out_clicked();
    void on_pushBtn_gsensor_x_clicked();
    void on_pushBtn_gsensor_y_clicked();
    void on_pushBtn_gsensor_z_clicked();
    void on_pushBtn_setting_clicked();

private:
    void createVlcInstance();
    void runSettingsEntry();
    // The read-outs, the picture's aspect and the event marks
    // follow the settings as they change.
    void followSettings();
    // Shows the current file's route and G series, once its track is ready.
    void showCurrentTrack();
    // Why the map of the file being played (or the one that could not be)
    // stays empty, in a line over it; hidden otherwise.
    void showTrackStatus();
    // The route of the file that could not be played (one cut short keeps
    // the fixes found without its index), while nothing else plays.
    void showRouteOfUnplayable();
    // The map page is asked for once a recording opened at start shows its
    // first picture, or at once when nothing plays.
    void loadMapPageAfterFirstPicture();
    void addFilesAndPlayFirst(const QStringList &files);
    // Dropped or named paths: the recordings among the files and those below
    // the folders join the list and the first plays; a line counts the
    // folders' recordings and skipped entries.
    void openPaths(const QStringList &paths);
    // Asks where and in which format, then writes the recordings' tracks in
    // list order; a failure is shown.
    // With a trip's name, the files are its clips, written as one track.
    void exportTracks(const QList<VoFileInfoModel *> &files, const QString &suggestedName,
                      const QString &tripName = QString());
    // Rebuilds a recording cut short beside it from a healthy recording of
    // the same camera the user picks (the nearest one proposed), in the
    // background with progress and Cancel; the repaired file joins the list.
    void repairRecording(const QString &recording);
    // Has the tracks not built yet built first and waits for them; false
    // when one of the files left the list meanwhile.
    bool waitForTracks(const QList<VoFileInfoModel *> &files);
    // "elapsed/total" from the player's time and length.
    void showPlayTime();
    // The speed button of a SpeedButton code.
    QPushButton *speedButton(int speed) const;
    // Plays at the speed's rate and checks its button.
    void selectSpeed(int speed);
    // Space, Left, Right, Up and Down, N and Shift+N, from the window or the
    // play widget.
    bool handlePlaybackKey(int key);
    // The G-sensor events of track (the one shown for the current file) as
    // marks on the progress slider, found again when it or the threshold
    // changed.
    void refreshEventMarks(const VoFileInfoModel *track);
    // Seeks to shortly before the next or previous G-sensor event.
    void seekToEvent(bool forward);
    void seekToNextEvent() { seekToEvent(true); }
    void seekToPreviousEvent() { seekToEvent(false); }

    // I and O: the start or end of the clip that "Save clip…" offers, at
    // the time of the file playing, in the time of its trip.
    void markClip(bool in);
    // The marks that fall in the file playing, on the progress slider.
    void showClipMarks();
    // "Save clip…" for file's trip: the marked range, or 15 s either side of
    // the current time (or G event) of the file playing, or the first 30 s
    // of a file that is not.
    void saveClip(VoFileInfoModel *file);

    // A short line over the video that goes by itself; playback goes on.
    void showNotice(const QString &text);

    // The players and pictures of the other channels of a moment.
    void setUpChannels();
    // The channels of file's moment among the listed recordings, its main
    // one first: those a moment of it plays.
    ChannelMoment listedMomentOf(const VoFileInfoModel *file) const;
    // Keeps file's moment as the one playing (m_moment) and returns its main
    // channel, which plays with the sound.
    VoFileInfoModel *enterMomentOf(VoFileInfoModel *file);
    // The main channel of the next entry of the list that is not a channel
    // of the moment playing.
    VoFileInfoModel *nextListedMoment() const;
    // The channels of file's moment, its main one first: the moment playing,
    // else as the trips pair the listed recordings.
    QStringList channelsOf(const VoFileInfoModel *file) const;
    // The recording whose track stands for file's moment on the map, the
    // read-outs and the G chart and in exports: the first of its channels,
    // main first, whose track has a fix (one still being read before it is
    // waited for); the main one when none has.
    VoFileInfoModel *trackFileOf(VoFileInfoModel *file) const;
    // The track shown for the file playing; null while none plays.
    VoFileInfoModel *shownTrack() const;
    // A snapshot's names: one per channel playing, the channel after name.
    QStringList snapshotNames(const QString &name) const;
    // Side by side, swap, the inset's corner and size, while channels show.
    void addChannelActions(QMenu *menu);

    void setUpTrips();
    // Double-click on a trip's row.
    void playTrip(const QList<VoFileInfoModel *> &clips);
    // The whole-trip bar under the slider, while the file plays in a trip
    // of several clips; hidden otherwise.
    void showTripBar();
    // Where in the trip the picture is, on the bar shown.
    void showTripPosition();
    // A press on it: the clip that holds that time plays from there.
    void seekInTrip(int clip, double seconds);
    // Playback entered file: its trip is the one the map, the figures and
    // what plays next follow.
    void watchTripOf(const VoFileInfoModel *file);
    // The clip after the current one in its trip; null at the trip's end.
    VoFileInfoModel *nextInTrip() const;
    void setUpNextInTrip();
    void clearMapRoute();
    // "Export trip…" for the trip of file, when it has clips besides file.
    void addExportTripAction(QMenu *menu, VoFileInfoModel *file);
    // The average and distance of the current file's trip (of track, the
    // one shown for it, while it is in none yet).
    TripTexts currentTripTexts(int speedUnit, const VoFileInfoModel &track) const;

    Ui::PelmoraMainWindow *m_ui;
    PlaybackController *m_playback = nullptr;
    // The listed files; its current entry is the file being played, its
    // last one is played again from the start after Stop.
    Playlist *m_playlist;
    // The export being written, if any.
    QPointer<TrackExportJob> m_exportJob;
    float m_maxSpeed = 0.0f;
    bool m_sliderDragging = false;
    // Where the current file's G-sensor events lie, as fractions of it, and
    // the file they were found for.
    QList<double> m_eventFractions;
    const VoFileInfoModel *m_eventsFile = nullptr;
    double m_eventThreshold = 0.5;
    MapBridge *m_map = nullptr;
    // The channels of the moment playing, the one played first.
    ChannelMoment m_moment;
    QScopedPointer<TripCatalogue> m_tripCatalogue;
    TripBook *m_trips = nullptr;
    // The clips whose trip the map shows; empty while it shows one route.
    QStringList m_mapTrip;
    // Where the clip opened from the trip bar is to start, ms; -1 for none.
    qint64 m_tripSeekMs = -1;
    // The current file's place on the trip bar; -1 while the bar is hidden.
    int m_tripBarClip = -1;
    // The cameras' clock offset last told, so that it is told once.
    int m_shownClockOffset = 0;
    // The clip marks, in the time of the trip they were set in; negative
    // when not set.
    RecordingTrip m_clipMarksTrip;
    double m_clipIn = -1.0;
    double m_clipOut = -1.0;
};
