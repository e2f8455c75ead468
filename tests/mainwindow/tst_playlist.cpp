/*
 * Exercises the main window's playlist from the outside: recordings come in by drop, dialog,
 * folder or command line, and the tests check the order of the list, what plays, what is skipped
 * and what the window tells the user. Every test gets a fresh folder and window from init(), fills
 * the folder with small dated recordings, and acts through synthetic events or openFiles(). The
 * results are read twice, from the window's fileList() and from the rows of the tree view, with a
 * star on the current entry. Modal dialogs block the test that opens them, so their answers are
 * armed on timers beforehand. The later tests cover background track loading and the delayed start
 * of the map.
 */
#include "mainwindow/pelmoramainwindow.h"
#include "playlist/playlist.h"

#include "app/platformsetup.h"
#include "filelist/kddevicetreeview.h"
#include "playlist/playlistrules.h"
#include "playback/voopenglwidget.h"
#include "playbackfixtures.h"
#include "settings/kddefaultsettings.h"
#include "track/kdtrackloader.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <vlc/vlc.h>

#include <algorithm>
#include <random>

using namespace PlaybackFixtures;

namespace {

QMimeData *uriList(const QStringList &paths)
{
    auto *mime = new QMimeData;
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls << (path.contains(QLatin1String("://")) ? QUrl(path) : QUrl::fromLocalFile(path));
    mime->setUrls(urls);
    return mime;
}

// The file the window's player plays.
QString playing(PelmoraMainWindow *window)
{
    // libVLC hands out the media with a reference of its own, which is released below, and the MRL
    // as a string to be freed with libvlc_free. The player has no media before its first file,
    // hence the null check.
    libvlc_media_t *media = libvlc_media_player_get_media(window->player()->handle());
    if (!media)
        return QString();
    char *mrl = libvlc_media_get_mrl(media);
    // The MRL is a percent-encoded URL; going through QUrl gives back the plain file name that the
    // tests compare with.
    const QString name = QUrl(QString::fromUtf8(mrl)).fileName();
    libvlc_free(mrl);
    libvlc_media_release(media);
    return name;
}

// Appends a star to the current entry, so one comparison covers both the order and what plays:
// a.MP4, b.MP4* means that b.MP4 is current. With a null current no name is starred.
QStringList names(const QList<VoFileInfoModel *> &files, const VoFileInfoModel *current)
{
    QStringList list;
    for (VoFileInfoModel *file : files)
        list << file->fileName() + (file == current ? QStringLiteral("*") : QString());
    return list;
}

// Answers the next file dialog with the given names (none: cancel) and
// reports the folder and file it offered first.
struct DialogAnswer {
    QStringList names;
    QString offeredDirectory;
    QString offeredFile;
    // Set once a file dialog has been found. A test checks it because an answer that never met a
    // dialog would otherwise go unnoticed.
    bool seen = false;

    void arm()
    {
        // The timer fires inside the dialog's own event loop, while the call that opened the
        // dialog is still blocked. So arm() has to come before the click or key, and the object
        // must outlive the wait because the lambda holds this.
        QTimer::singleShot(200, [this] { answer(); });
    }
    void answer()
    {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        // No dialog yet, or another modal widget is in front: look again 200 ms later. There is no
        // limit on the number of tries.
        if (!dialog) {
            arm();
            return;
        }
        seen = true;
        offeredDirectory = dialog->directory().absolutePath();
        // This is the name of the line edit in the dialog that Qt draws itself; a native dialog
        // has no such child. It is read before any text is set, so it holds what the window
        // proposed.
        if (auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            offeredFile = edit->text();
        if (names.isEmpty()) {
            dialog->reject();
            return;
        }
        // The dialog splits a line of quoted names into several files, so the text entered looks
        // like "b.MP4" "a.MP4" "c.MOV". The quotes also keep a name with spaces in one piece.
        QStringList quoted;
        for (const QString &name : qAsConst(names))
            quoted << QLatin1Char('"') + name + QLatin1Char('"');
        if (auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            edit->setText(quoted.join(QLatin1Char(' ')));
        // QFileDialog declares accept() protected while it is public in QDialog. The cast only
        // gets past the access check: the function is virtual, so the file dialog's own version
        // still runs.
        static_cast<QDialog *>(dialog)->accept();
        // A dialog that refused the names must not hold the test up.
        QTimer::singleShot(3000, dialog, [dialog] { dialog->reject(); });
    }
};

} // namespace

class TestPlaylist : public QObject
{
    Q_OBJECT

public:
    // QTEST_MAIN calls this static function before it constructs the QApplication, which is the
    // place for settings that the application object reads when it is created.
    static void initMain()
    {
        prepareApplicationPlatform();
    }

private:
    // Lives as long as the test object and is shared by all tests, unlike the folder and the
    // window below, which init() makes anew for each.
    QTemporaryDir m_settingsDir;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<PelmoraMainWindow> m_window;

    // A recording with the given modification time, minutes after a fixed start.
    QString recording(const QString &name, int minute, const QString &base = baseMp4());
    // The same with a track of count samples, made without building its model.
    QString longRecording(const QString &name, int minute, int count);
    KdTrackLoader *loader() const { return m_window->findChild<KdTrackLoader *>(); }
    QString path(const QString &name) const { return QDir(m_dir->path()).filePath(name); }
    bool dragEnter(const QStringList &paths);
    void drop(const QStringList &paths);
    KdDeviceTreeView *view() const { return m_window->findChild<KdDeviceTreeView *>(); }
    QWidget *openButton() const { return m_window->findChild<QWidget *>(QStringLiteral("pushBtn_open_dir")); }
    QModelIndex row(const QString &name) const;
    // A click on the bin of the row of index, or where a row's bin would be
    // below the last one when index is invalid.
    void clickBin(const QModelIndex &index);
    // A double-click on a row as the window system delivers it.
    void doubleClickRow(const QModelIndex &index);
    QString notice() const { return m_window->findChild<QLabel *>(QStringLiteral("label_notice"))->text(); }
    QStringList rows() const;

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void videoFiles_data();
    void videoFiles();
    void dragEnterAcceptsRecordingsOnly_data();
    void dragEnterAcceptsRecordingsOnly();
    void dropSortsAndPlaysFirst();
    void dropOfTsRecordingPlays();
    void commandLineFilesPlay();
    void unplayableEntriesAreShownAndSkipped();
    void emptyMapIsExplained_data();
    void emptyMapIsExplained();
    void staleEndOfFileIsIgnored();
    void folderOpensRecursively_data();
    void folderOpensRecursively();
    void duplicatesReuseTheirEntry();
    void openDialogAddsSortsAndRemembers();
    void cancelledDialogChangesNothing();
    void doubleClick();
    void deleteRows();
    void endOfFilePlaysNextThenStops();
    void manyRecordingsFillInInListOrder();
    void addingAListedFileBuildsNothing();
    void telemetryWaitsForTheTrack();
    void mapWaitsForTheFirstSecondsOfPlayback();
};

void TestPlaylist::initTestCase()
{
    QVERIFY(m_settingsDir.isValid());
    // Takes effect only for QSettings objects created afterwards, so it has to happen before the
    // first window exists. From then on the user's own settings are neither read nor written
    // through this format and scope.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsDir.path());
}

void TestPlaylist::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // An exposed window is needed by the tests that click at pixel positions or grab the picture,
    // so init() waits until the window is on screen.
    m_window = freshWindow();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestPlaylist::cleanup()
{
    // The reverse of init(): the window and its player go first, so that they are done with the
    // recordings by the time the folder is deleted.
    m_window.reset();
    m_dir.reset();
}

// Writes a recording with 8 track samples, then sets its modification time, which the list is
// sorted by. Minute 3 gives 10:03 on the fixed day, so minute must stay within 0 to 59 for QTime
// to be valid. Returns an empty string when the file could not be made; a failure to date it is
// only a warning.
QString TestPlaylist::recording(const QString &name, int minute, const QString &base)
{
    std::unique_ptr<VoFileInfoModel> made = makeRecording(m_dir->path(), name, drive(8), base);
    if (!made)
        return QString();
    QFile file(path(name));
    // setFileTime() needs an open file. ReadWrite leaves the contents alone, whereas WriteOnly by
    // itself would truncate the recording just made.
    if (!file.open(QIODevice::ReadWrite)
        || !file.setFileTime(QDateTime(QDate(2024, 4, 12), QTime(10, minute)), QFileDevice::FileModificationTime))
        qWarning("cannot date %s", qPrintable(name));
    return path(name);
}

// Writes the file directly, without makeRecording() and the model it returns, so the window is the
// first to read the track. A failure is only logged and the path is returned all the same; the
// test then fails later, at its own checks.
QString TestPlaylist::longRecording(const QString &name, int minute, int count)
{
    QString error;
    if (!writeDashcamRecording(baseMp4(), path(name), drive(count), FixtureOptions(), &error))
        qWarning("fixture: %s", qPrintable(error));
    QFile file(path(name));
    if (!file.open(QIODevice::ReadWrite)
        || !file.setFileTime(QDateTime(QDate(2024, 4, 12), QTime(10, minute)), QFileDevice::FileModificationTime))
        qWarning("cannot date %s", qPrintable(name));
    return path(name);
}

bool TestPlaylist::dragEnter(const QStringList &paths)
{
    std::unique_ptr<QMimeData> mime(uriList(paths));
    QDragEnterEvent event(QPoint(600, 300), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    // Starts out as ignored, so a true result can only come from the window accepting the event.
    // sendEvent() delivers at once, which is why the answer can be read on the next line.
    event.ignore();
    QCoreApplication::sendEvent(m_window.get(), &event);
    return event.isAccepted();
}

// Sends the enter event before the drop, as a real drag would, but does not look at whether it was
// accepted; use dragEnter() to check that. Both events borrow the mime data, which is freed when
// the function returns.
void TestPlaylist::drop(const QStringList &paths)
{
    std::unique_ptr<QMimeData> mime(uriList(paths));
    QDragEnterEvent enter(QPoint(600, 300), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_window.get(), &enter);
    QDropEvent event(QPointF(600, 300), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_window.get(), &event);
}

void TestPlaylist::doubleClickRow(const QModelIndex &index)
{
    // Scrolling comes first because visualRect() is in viewport coordinates: for a row outside the
    // visible part the clicks would land beyond the viewport.
    view()->scrollTo(index);
    // Press, release, press, double-click, release.
    const QPoint at = view()->visualRect(index).center();
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mousePress(view()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(view()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

void TestPlaylist::clickBin(const QModelIndex &index)
{
    // Only the vertical position differs between rows, so deleteButtonRect() works out the bin's
    // place from the top of the row.
    int top = 0;
    if (index.isValid()) {
        view()->scrollTo(index);
        top = view()->visualRect(index).top();
    } else {
        const QModelIndexList shown = recordingRows(view());
        // QRect::bottom() is the last pixel inside the row, so one more is the first pixel below
        // it: a last row ending at 119 gives 120. With an empty list the click goes where the
        // first row would be.
        top = shown.isEmpty() ? 0 : view()->visualRect(shown.last()).bottom() + 1;
    }
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, deleteButtonRect(top).center());
}

// Finds a row by file name. An unknown name gives an invalid index, which clickBin() takes as a
// click below the list, so a misspelt name deletes nothing instead of failing at once.
QModelIndex TestPlaylist::row(const QString &name) const
{
    for (const QModelIndex &index : recordingRows(view())) {
        // The rows carry their VoFileInfoModel pointer under this role; rows() below reads it in
        // the same way.
        const auto *file = index.data(Qt::UserRole + 1).value<VoFileInfoModel *>();
        if (file->fileName() == name)
            return shownRowOf(view(), file->filePath());
    }
    return QModelIndex();
}

// Reads the entries from the view rather than from the playlist. Tests compare the result with
// names() of fileList() to see that the two agree in order and in the current entry.
QStringList TestPlaylist::rows() const
{
    QList<VoFileInfoModel *> files;
    for (const QModelIndex &row : recordingRows(view()))
        files << row.data(Qt::UserRole + 1).value<VoFileInfoModel *>();
    return names(files, m_window->currentFile());
}

void TestPlaylist::videoFiles_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("video");
    QTest::newRow("mp4") << QStringLiteral("/rec/2024_0412_101500.mp4") << true;
    QTest::newRow("MP4") << QStringLiteral("/rec/2024_0412_101500.MP4") << true;
    QTest::newRow("mov") << QStringLiteral("/rec/clip.Mov") << true;
    QTest::newRow("TS") << QStringLiteral("/rec/CLIP0001.TS") << true;
    QTest::newRow("text") << QStringLiteral("/rec/notes.txt") << false;
    QTest::newRow("tsv") << QStringLiteral("/rec/speeds.tsv") << false;
    // The suffix must be that of the file itself: here the folder ends in .ts, but the file in it
    // is an .avi.
    QTest::newRow("folder named like a recording") << QStringLiteral("/rec/trip.ts/clip.avi") << false;
    QTest::newRow("recording name with another suffix") << QStringLiteral("/rec/clip.mp4.part") << false;
    QTest::newRow("no name") << QString() << false;
}

void TestPlaylist::videoFiles()
{
    QFETCH(QString, path);
    QFETCH(bool, video);
    QCOMPARE(isVideoFile(path), video);
}

void TestPlaylist::dragEnterAcceptsRecordingsOnly_data()
{
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("recording") << QStringList{QStringLiteral("/rec/CLIP0001.TS")} << true;
    QTest::newRow("text file") << QStringList{QStringLiteral("/rec/notes.txt")} << false;
    QTest::newRow("remote recording") << QStringList{QStringLiteral("https://example.org/clip.mp4")} << false;
    // One recording among the paths is enough for the drag to be accepted; the drop then leaves
    // the text file out.
    QTest::newRow("text file and recording")
        << QStringList{QStringLiteral("/rec/notes.txt"), QStringLiteral("/rec/a.MOV")} << true;
    // Uses a folder that really exists. The /rec paths above are never created, so those files are
    // judged by their names.
    QTest::newRow("folder") << QStringList{QDir::tempPath()} << true;
}

void TestPlaylist::dragEnterAcceptsRecordingsOnly()
{
    QFETCH(QStringList, paths);
    QFETCH(bool, accepted);
    QCOMPARE(dragEnter(paths), accepted);
}

void TestPlaylist::dropSortsAndPlaysFirst()
{
    const QString a = recording(QStringLiteral("a.MP4"), 1);
    const QString b = recording(QStringLiteral("b.MP4"), 2);
    const QString c = recording(QStringLiteral("c.MOV"), 3, baseMov());
    const QString notes = path(QStringLiteral("notes.txt"));
    QFile(notes).open(QIODevice::WriteOnly);

    // b.MP4 comes first in the drop but second by time. The star on b.MP4 below shows that the
    // first recording dropped is played, while the list itself is sorted.
    drop({b, notes, a, c});
    const QStringList expected{QStringLiteral("a.MP4"), QStringLiteral("b.MP4*"), QStringLiteral("c.MOV")};
    QCOMPARE(names(m_window->fileList(), m_window->currentFile()), expected);
    QCOMPARE(rows(), expected);
    QCOMPARE(m_window->currentFile()->fileName(), QStringLiteral("b.MP4"));
    QCOMPARE(m_window->playState(), int(PlayStatePlaying));
    QTRY_VERIFY_WITH_TIMEOUT(showsColour(m_window->findChild<VoOpenGLWidget *>()), 10000);
    // A drop leaves the dialog's folder alone.
    QCOMPARE(KdDefaultSettings::instance()->videoDir(), QString());
}

void TestPlaylist::commandLineFilesPlay()
{
    const QString a = recording(QStringLiteral("a.MP4"), 1);
    const QString b = recording(QStringLiteral("b.MP4"), 2);
    const QString notes = path(QStringLiteral("notes.txt"));
    QFile(notes).open(QIODevice::WriteOnly);

    // Relative paths as a shell gives them; a missing file is skipped, a
    // folder adds what it holds.
    QDir::setCurrent(m_dir->path());
    // b.MP4 and a.MP4 are reached twice, once by name and once through the folder ".", yet each is
    // listed once. b.MP4 plays because it is named first.
    m_window->openFiles({QStringLiteral("b.MP4"), QStringLiteral("missing.mp4"), notes, QStringLiteral("."), a});
    QCOMPARE(names(m_window->fileList(), m_window->currentFile()), (QStringList{QStringLiteral("a.MP4"), QStringLiteral("b.MP4*")}));
    QCOMPARE(m_window->currentFile()->filePath(), b);
    QCOMPARE(m_window->playState(), int(PlayStatePlaying));
    // Each file left out is named in the window; the folder's line counts
    // what joined and what it skipped (notes.txt and the fixtures' two
    // track caches).
    const QString shown = notice();
    for (const QString &skipped : {QStringLiteral("missing.mp4"), QStringLiteral("notes.txt")})
        QVERIFY2(shown.contains(QDir::toNativeSeparators(skipped)), qPrintable(shown));
    // The text says that 2 recordings were added and 3 files skipped. b.MP4 counts towards the
    // folder's two although it was also named by itself.
    QVERIFY2(shown.contains(QStringLiteral("已添加 2 个录像，跳过 3 个文件")), qPrintable(shown));

    // Opening nothing but an unplayable file leaves both the list and the current entry as they
    // were.
    m_window->openFiles({notes});
    QCOMPARE(m_window->fileList().size(), 2);
    QCOMPARE(m_window->currentFile()->filePath(), b);
}

// A clip cut off by a power cut or a renamed text file must not stall the
// playlist: each is named in the window, its row marked, and the next plays.
void TestPlaylist::unplayableEntriesAreShownAndSkipped()
{
    const QString empty = path(QStringLiteral("2024_0412_100100.MP4"));
    const QString text = path(QStringLiteral("2024_0412_100200.MP4"));
    // Opening for writing creates the file, and the temporary QFile closes it again at once,
    // leaving a recording of zero bytes.
    QFile(empty).open(QIODevice::WriteOnly);
    QFile textFile(text);
    QVERIFY(textFile.open(QIODevice::WriteOnly));
    // 33 bytes times 200 make 6600 bytes of text, so this file is neither empty nor a video and
    // tests another failure than the first one.
    textFile.write(QByteArray("not a recording, only some words\n").repeated(200));
    textFile.close();
    // Dated only after the contents are written and closed, since a later write would move the
    // modification time. Minutes 1 and 2 put both files ahead of the good one at minute 3.
    for (const auto &dated : {qMakePair(empty, 1), qMakePair(text, 2)}) {
        QFile file(dated.first);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime(QDate(2024, 4, 12), QTime(10, dated.second)), QFileDevice::FileModificationTime));
    }
    const QString good = recording(QStringLiteral("2024_0412_100300.MP4"), 3);

    drop({empty, text, good});
    // currentFile() may be null while the playlist moves from one entry to the next, so it is
    // checked on every poll of this wait.
    QTRY_COMPARE_WITH_TIMEOUT(m_window->currentFile() ? m_window->currentFile()->filePath() : QString(), good, 15000);
    QTRY_VERIFY_WITH_TIMEOUT(showsColour(m_window->findChild<VoOpenGLWidget *>()), 10000);
    QCOMPARE(m_window->playState(), int(PlayStatePlaying));

    const QStringList lines = notice().split(QLatin1Char('\n'));
    // One line for each failed file, in the order in which they were tried. The good recording
    // adds none.
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines.at(0).contains(QStringLiteral("2024_0412_100100.MP4")), qPrintable(lines.at(0)));
    QVERIFY2(lines.at(1).contains(QStringLiteral("2024_0412_100200.MP4")), qPrintable(lines.at(1)));
    const QList<VoFileInfoModel *> files = m_window->fileList();
    QVERIFY(m_window->playlist()->isUnplayable(files.at(0)));
    QVERIFY(m_window->playlist()->isUnplayable(files.at(1)));
    QVERIFY(!m_window->playlist()->isUnplayable(files.at(2)));
}

void TestPlaylist::emptyMapIsExplained_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("line");
    // An empty line means that no explanation is expected: the status label stays hidden and the
    // tool tip gives no reason.
    QTest::newRow("drive") << "drive" << QString();
    QTest::newRow("no GPS data") << "none" << "No GPS data in this recording";
    QTest::newRow("no fix") << "void" << "No GPS fix in this recording";
    QTest::newRow("not a recording") << "text" << "Cannot read this recording";
    QTest::newRow("cut short") << "cut" << "Recording cut short: its index is missing";
}

// The line over the map and the row's tool tip say why the map of the
// recording played (or that could not be) stays empty.
void TestPlaylist::emptyMapIsExplained()
{
    QFETCH(QString, kind);
    QFETCH(QString, line);
    const QString file = path(QStringLiteral("2024_0412_100100.MP4"));
    if (kind == QLatin1String("drive")) {
        QVERIFY(!recording(QStringLiteral("2024_0412_100100.MP4"), 1).isEmpty());
    } else if (kind == QLatin1String("none")) {
        QVERIFY(QFile::copy(baseMp4(), file));
    } else if (kind == QLatin1String("void")) {
        // Eight records, none with a fix: the recording does hold GPS data, which sets this case
        // apart from "none", where the plain base video is copied.
        FixtureRecord lost;
        lost.status = 'V';
        QVERIFY(makeRecording(m_dir->path(), QStringLiteral("2024_0412_100100.MP4"), QVector<FixtureRecord>(8, lost)));
    } else if (kind == QLatin1String("text")) {
        // The QFile objects in these branches close at the end of their blocks, so the bytes are
        // on disk before the drop below.
        QFile text(file);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write(QByteArray("not a recording, only some words\n").repeated(200));
    } else {
        QVERIFY(makeRecording(m_dir->path(), QStringLiteral("whole.MP4"), drive(8)));
        QFile whole(path(QStringLiteral("whole.MP4")));
        QVERIFY(whole.open(QIODevice::ReadOnly));
        const QByteArray bytes = whole.readAll();
        QFile cut(file);
        QVERIFY(cut.open(QIODevice::WriteOnly));
        // An MP4 box begins with a four-byte size followed by its type, so going back 4 from
        // "moov" removes the whole index box. If the name is found at 5000, the first 4996 bytes
        // are kept, media data included.
        cut.write(bytes.left(bytes.lastIndexOf("moov") - 4));
    }

    auto *status = m_window->findChild<QLabel *>(QStringLiteral("label_trackStatus"));
    QVERIFY(status);
    QVERIFY(!status->isVisible());
    drop({file});
    // value(0) gives null for an empty list where at(0) would assert, so the wait can start before
    // the file is listed. Files that cannot be read also end up with m_trackReady set.
    QTRY_VERIFY_WITH_TIMEOUT(m_window->fileList().value(0) && m_window->fileList().at(0)->m_trackReady, 15000);
    QTRY_COMPARE_WITH_TIMEOUT(status->isVisible(), !line.isEmpty(), 10000);
    if (!line.isEmpty())
        QCOMPARE(status->text(), line);
    const QString tip = row(QStringLiteral("2024_0412_100100.MP4")).data(Qt::ToolTipRole).toString();
    // Under the path (and the GPS layout, when one was read), the reason.
    QCOMPARE(tip.section(QLatin1Char('\n'), 0, 0), file);
    // The reason, when there is one, is the last line of the tip. The normal recording must have
    // no line of that kind.
    if (!line.isEmpty())
        QCOMPARE(tip.section(QLatin1Char('\n'), -1), line);
    else
        QVERIFY2(!tip.contains(QLatin1String("recording")), qPrintable(tip));
}

// An end-of-file event of the player the user just left, delivered after
// the next file started, must not skip that file.
void TestPlaylist::staleEndOfFileIsIgnored()
{
    const QString a = recording(QStringLiteral("a.MP4"), 1);
    const QString b = recording(QStringLiteral("b.MP4"), 2);
    const QString c = recording(QStringLiteral("c.MP4"), 3);
    drop({a, b, c});
    KdMediaPlayer *player = m_window->player();
    // Waits until a.MP4 has really advanced, so that the id taken next belongs to a player that
    // was in use.
    QTRY_VERIFY_WITH_TIMEOUT(player->time() > 0, 10000);
    const int stale = player->playerId();

    doubleClickRow(row(QStringLiteral("b.MP4")));
    QCOMPARE(m_window->currentFile()->fileName(), QStringLiteral("b.MP4"));
    // Hands the late events over directly with the old id instead of hoping for the race to
    // happen. The end of file must not move on to c.MP4, and the error must not mark b.MP4 as
    // unplayable.
    player->deliverEvent(stale, libvlc_MediaPlayerEndReached);
    player->deliverEvent(stale, libvlc_MediaPlayerEncounteredError);
    QCOMPARE(m_window->currentFile()->fileName(), QStringLiteral("b.MP4"));
    QVERIFY(!m_window->playlist()->isUnplayable(m_window->currentFile()));

    // The current player's own end still moves on.
    QTRY_VERIFY_WITH_TIMEOUT(player->time() > 0, 10000);
    // The same event with the current id does count, so b.MP4 gives way to c.MP4. Without this
    // step, a player that dropped every event would pass.
    player->deliverEvent(player->playerId(), libvlc_MediaPlayerEndReached);
    QCOMPARE(m_window->currentFile()->fileName(), QStringLiteral("c.MP4"));
}

void TestPlaylist::dropOfTsRecordingPlays()
{
    const QString ts = path(QStringLiteral("CLIP0001.TS"));
    // An MP4 under a .TS name: the suffix gets it into the list, and the picture shows that it
    // plays whatever the container is.
    QVERIFY(QFile::copy(baseMp4(), ts));
    QVERIFY(dragEnter({ts}));
    drop({ts});
    QCOMPARE(names(m_window->fileList(), m_window->currentFile()), QStringList{QStringLiteral("CLIP0001.TS*")});
    QTRY_VERIFY_WITH_TIMEOUT(showsColour(m_window->findChild<VoOpenGLWidget *>()), 10000);
}

void TestPlaylist::folderOpensRecursively_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("open button's menu") << QStringLiteral("menu");
    QTest::newRow("Control+Shift+N") << QStringLiteral("key");
    QTest::newRow("drop") << QStringLiteral("drop");
    QTest::newRow("command line") << QStringLiteral("command line");
}

void TestPlaylist::folderOpensRecursively()
{
    QFETCH(QString, way);
    QVERIFY(QDir(m_dir->path()).mkpath("card/DCIM/Normal") && QDir(m_dir->path()).mkpath("card/Event"));
    recording(QStringLiteral("card/DCIM/Normal/b.MP4"), 2);
    recording(QStringLiteral("card/Event/a.MOV"), 1, baseMov());
    QFile(path(QStringLiteral("card/notes.txt"))).open(QIODevice::WriteOnly);
    // A hidden file with a recording's suffix. It must stay out of the list and be counted as
    // skipped, like notes.txt.
    QFile(path(QStringLiteral("card/DCIM/.b.MP4"))).open(QIODevice::WriteOnly);
    const QString card = path(QStringLiteral("card"));

    auto open = [&] {
        if (way == QLatin1String("menu") || way == QLatin1String("key")) {
            DialogAnswer answer;
            answer.names = QStringList{card};
            // Armed before the key or click below, because the dialog may block until it is
            // answered. QTRY_VERIFY further down keeps answer alive until the dialog has been
            // seen.
            answer.arm();
            if (way == QLatin1String("key")) {
                // The shortcut is sent to the widget with the focus, as a real key press would be,
                // and to the window itself when nothing has the focus.
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : m_window.get(), Qt::Key_N,
                                Qt::ControlModifier | Qt::ShiftModifier);
            } else {
                // The window system turns a right press into the menu request.
                QTimer::singleShot(300, [] {
                    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
                    QVERIFY(menu);
                    const QList<QAction *> actions = menu->actions();
                    QCOMPARE(actions.size(), 2);
                    QCOMPARE(actions.at(0)->text(), QStringLiteral("打开文件…"));
                    // An open popup holds the mouse and keyboard, so the menu is closed before the
                    // action brings up the dialog. The list of actions was copied above and is
                    // still usable.
                    menu->close();
                    actions.at(1)->trigger();
                });
                auto *button = m_window->findChild<QPushButton *>(QStringLiteral("pushBtn_open_dir"));
                // Sent to the native window and not to the button, so that the press takes Qt's
                // normal route from the window to the widget, where the menu request is made. The
                // position therefore has to be in window coordinates.
                QTest::mouseClick(m_window->windowHandle(), Qt::RightButton, Qt::NoModifier,
                                  button->mapTo(m_window.get(), button->rect().center()));
                // Leaves time for the 300 ms timer above to fire if the click returns at once.
                QTest::qWait(500);
            }
            QTRY_VERIFY(answer.seen);
        } else if (way == QLatin1String("drop")) {
            QVERIFY(dragEnter({card}));
            drop({card});
        } else {
            m_window->openFiles({card});
        }
    };

    open();
    // For a folder the earliest recording plays, not the first one found by name: a.MOV lies in
    // Event, after DCIM, but is dated 10:01 against 10:02.
    const QStringList expected{QStringLiteral("a.MOV*"), QStringLiteral("b.MP4")};
    QTRY_COMPARE(names(m_window->fileList(), m_window->currentFile()), expected);
    QCOMPARE(rows(), expected);
    QCOMPARE(m_window->playState(), int(PlayStatePlaying));
    auto *notice = m_window->findChild<QLabel *>(QStringLiteral("label_notice"));
    QVERIFY(notice && notice->isVisible());
    // notes.txt and .b.MP4.
    QCOMPARE(notice->text().split(QLatin1Char('\n')).last(), QStringLiteral("已添加 2 个录像，跳过 2 个文件"));

    // Again: nothing new joins the list.
    if (way != QLatin1String("menu") && way != QLatin1String("key")) {
        // Repeated only for the ways without a dialog. The notice then reports 0 recordings added,
        // and the 2 skipped files are counted again.
        open();
        QCOMPARE(names(m_window->fileList(), m_window->currentFile()), expected);
        QCOMPARE(notice->text().split(QLatin1Char('\n')).last(), QStringLiteral("已添加 0 个录像，跳过 2 个文件"));
    }
}

void TestPlaylist::duplicatesReuseTheirEntry()
{
    const QString a = recording(QStringLiteral("a.MP4"), 1);
    const QString b = recording(QStringLiteral("b.MP4"), 2);
    drop({a, b, a});
    QCOMPARE(names(m_window->fileList(), m_window->currentFile()), (QStringList{QStringLiteral("a.MP4*"), QStringLiteral("b.MP4")}));
    // Keeps the pointer and not just the name, to show below that dropping the file again reuses
    // this very entry.
    VoFileInfoModel *entryB = m_window->fileList().at(1);

    // Dropping a listed file again plays its entry, after the playback stops.
    QCOMPARE(playing(m_window.get()), QStringLiteral("a.MP4"));
    drop({b});
    QCOMPARE(names(m_window->fileList(), m_window->currentFile()), (QStringList{QStringLiteral("a.MP4"), QStringLiteral("b.MP4*")}));
    QCOMPARE(m_window->currentFile(), entryB);
    QCOMPARE(playing(m_window.get()), QStringLiteral("b.MP4"));
    QCOMPARE(m_window->playState(), int(PlayStatePlaying));
    QCOMPARE(view()->model()->rowCount(), 2);

    // A removed entry comes back as a new one.
    m_window->pausePlay();
    // a.MP4 is not the current entry, so deleting it leaves b.MP4 in place with its star.
    clickBin(row(QStringLiteral("a.MP4")));
    QCOMPARE(names(m_window->fileList(), m_window->currentFile()), QStringList{QStringLiteral("b.MP4*")});
    drop({a});
    // The returning file is sorted back to the top by its time, and it takes over playback from
    // b.MP4 because it was dropped.
    QCOMPARE(names(m_window->fileList(), m_window->currentFile()), (QStringList{QStringLiteral("a.MP4*"), QStringLiteral("b.MP4")}));
    QCOMPARE(rows(), names(m_window->fileList(), m_window->currentFile()));
}

void TestPlaylist::openDialogAddsSortsAndRemembers()
{
    const QString a = recording(QStringLiteral("a.MP4"), 1);
    const QString b = recording(QStringLiteral("b.MP4"), 2);
    const QString c = recording(QStringLiteral("c.MOV"), 3, baseMov());

    DialogAnswer answer;
    answer.names = QStringList{QStringLiteral("b.MP4"), QStringLiteral("a.MP4"), QStringLiteral("c.MOV")};
    answer.arm();
    // The dialog starts in this folder, so the bare names in the answer resolve there. It has to
    // be set before the click that opens the dialog.
    KdDefaultSettings::instance()->setVideoDir(m_dir->path());
    // Returns only after the dialog has closed, so answer.seen and the list can be checked
    // straight away.
    clickInWindow(openButton(), openButton()->rect().center());
    QVERIFY(answer.seen);

    const QStringList expected{QStringLiteral("a.MP4"), QStringLiteral("b.MP4*"), QStringLiteral("c.MOV")};
    QCOMPARE(names(m_window->fileList(), m_window->currentFile()), expected);
    QCOMPARE(rows(), expected);
    QCOMPARE(m_window->currentFile()->fileName(), QStringLiteral("b.MP4"));
    // What is remembered is the path of a file, not of its folder. The next dialog can therefore
    // offer both the directory and the file name, as the second half of this test checks.
    QCOMPARE(KdDefaultSettings::instance()->videoDir(), b);
    QTRY_VERIFY_WITH_TIMEOUT(showsColour(m_window->findChild<VoOpenGLWidget *>()), 10000);

    // The next dialog, opened with Control+N, starts at b and is cancelled.
    DialogAnswer cancel;
    cancel.arm();
    QTest::keyClick(m_window.get(), Qt::Key_N, Qt::ControlModifier);
    QVERIFY(cancel.seen);
    QCOMPARE(cancel.offeredDirectory, m_dir->path());
    QCOMPARE(cancel.offeredFile, QStringLiteral("b.MP4"));
    QCOMPARE(names(m_window->fileList(), m_window->currentFile()), expected);
    QCOMPARE(m_window->playState(), int(PlayStatePlaying));
}

void TestPlaylist::cancelledDialogChangesNothing()
{
    DialogAnswer cancel;
    cancel.arm();
    clickInWindow(openButton(), openButton()->rect().center());
    QVERIFY(cancel.seen);
    QVERIFY(m_window->fileList().isEmpty());
    QCOMPARE(m_window->playState(), int(PlayStateStopped));
    QCOMPARE(KdDefaultSettings::instance()->videoDir(), QString());
}

void TestPlaylist::doubleClick()
{
    const QString a = recording(QStringLiteral("a.MP4"), 1);
    const QString b = recording(QStringLiteral("b.MP4"), 2);
    drop({a, b});
    // Kept for comparison: after the double-click on the playing row, the handle must be the same
    // and its state still Playing.
    libvlc_media_player_t *player = m_window->player()->handle();
    QTRY_COMPARE_WITH_TIMEOUT(libvlc_media_player_get_state(player), libvlc_Playing, 10000);

    // The playing entry is not restarted.
    doubleClickRow(row(QStringLiteral("a.MP4")));
    QCOMPARE(m_window->player()->handle(), player);
    QCOMPARE(libvlc_media_player_get_state(player), libvlc_Playing);
    QCOMPARE(m_window->currentFile()->fileName(), QStringLiteral("a.MP4"));

    doubleClickRow(row(QStringLiteral("b.MP4")));
    QCOMPARE(m_window->currentFile()->fileName(), QStringLiteral("b.MP4"));
    QCOMPARE(playing(m_window.get()), QStringLiteral("b.MP4"));
    QCOMPARE(rows(), (QStringList{QStringLiteral("a.MP4"), QStringLiteral("b.MP4*")}));
    QCOMPARE(m_window->playState(), int(PlayStatePlaying));
}

void TestPlaylist::deleteRows()
{
    const QString a = recording(QStringLiteral("a.MP4"), 1);
    const QString b = recording(QStringLiteral("b.MP4"), 2);
    const QString c = recording(QStringLiteral("c.MP4"), 3);
    // b.MP4 is dropped first and so plays, though a.MP4 sorts above it. The entries deleted below
    // are then one idle and one current.
    drop({b, a, c});
    // Paused so that no recording reaches its end and changes the current entry between the steps.
    m_window->pausePlay();

    // The invalid index puts the click just below the last row, where no bin belongs to an entry,
    // so the three files stay.
    clickBin(QModelIndex());
    QCOMPARE(m_window->fileList().size(), 3);

    // Another entry: the playback goes on.
    clickBin(row(QStringLiteral("c.MP4")));
    QCOMPARE(rows(), (QStringList{QStringLiteral("a.MP4"), QStringLiteral("b.MP4*")}));
    QCOMPARE(m_window->playState(), int(PlayStatePaused));
    QCOMPARE(m_window->currentFile()->fileName(), QStringLiteral("b.MP4"));

    // The playing entry: the playback stops.
    clickBin(row(QStringLiteral("b.MP4")));
    QCOMPARE(rows(), QStringList{QStringLiteral("a.MP4")});
    QCOMPARE(names(m_window->fileList(), m_window->currentFile()), QStringList{QStringLiteral("a.MP4")});
    QCOMPARE(m_window->playState(), int(PlayStateStopped));
    QCOMPARE(m_window->currentFile(), nullptr);
}

void TestPlaylist::endOfFilePlaysNextThenStops()
{
    const QString a = recording(QStringLiteral("a.MP4"), 1);
    const QString b = recording(QStringLiteral("b.MOV"), 2, baseMov());
    drop({a, b});
    QCOMPARE(m_window->currentFile()->fileName(), QStringLiteral("a.MP4"));

    // No event is injected here: a.MP4 plays to its real end. currentFile() is checked for null
    // because the poll may fall between two files.
    QTRY_COMPARE_WITH_TIMEOUT(m_window->currentFile() ? m_window->currentFile()->fileName() : QString(),
                              QStringLiteral("b.MOV"), 15000);
    QCOMPARE(names(m_window->fileList(), m_window->currentFile()), (QStringList{QStringLiteral("a.MP4"), QStringLiteral("b.MOV*")}));
    QCOMPARE(playing(m_window.get()), QStringLiteral("b.MOV"));
    QCOMPARE(m_window->playState(), int(PlayStatePlaying));
    QVERIFY(m_window->findChild<QWidget *>(QStringLiteral("pushBtn_stop"))->isEnabled());

    // After the last entry the playback does not wrap around to a.MP4: it stops, no entry is
    // current, and the list keeps both files.
    QTRY_COMPARE_WITH_TIMEOUT(m_window->playState(), int(PlayStateStopped), 15000);
    QCOMPARE(m_window->currentFile(), nullptr);
    QCOMPARE(names(m_window->fileList(), m_window->currentFile()), (QStringList{QStringLiteral("a.MP4"), QStringLiteral("b.MOV")}));
    QCOMPARE(rows(), names(m_window->fileList(), m_window->currentFile()));
}

void TestPlaylist::manyRecordingsFillInInListOrder()
{
    QStringList paths;
    QStringList listed;
    for (int i = 0; i < 50; ++i) {
        const QString name = QStringLiteral("CLIP%1.MP4").arg(i, 2, 10, QLatin1Char('0'));
        // Minutes 0 to 49 follow the numbers in the names, CLIP00.MP4 to CLIP49.MP4, so time order
        // and name order are the same.
        paths << longRecording(name, i, 1500);
        listed << name;
    }
    QStringList dropped = paths;
    // A fixed seed gives the same shuffle on every run with the same library, so a failure can be
    // repeated.
    std::shuffle(dropped.begin(), dropped.end(), std::mt19937(13));
    // The position in the sorted list of the file dropped first, which is the one that starts to
    // play.
    const int first = paths.indexOf(dropped.first());

    QList<VoFileInfoModel *> loadOrder;
    // Connected before the drop, so that the first finished track is recorded too.
    connect(loader(), &KdTrackLoader::trackLoaded, this, [&](VoFileInfoModel *model) { loadOrder << model; });
    drop(dropped);

    // Listed at once, in time order, before their tracks are read.
    QStringList expected = listed;
    expected[first] += QLatin1Char('*');
    QCOMPARE(rows(), expected);
    auto *progress = m_window->findChild<QProgressBar *>(QStringLiteral("progressBar_loading"));
    QVERIFY(progress->isVisible());
    QCOMPARE(progress->maximum(), 50);
    QCOMPARE(playing(m_window.get()), listed.at(first));

    // The window answers meanwhile: a double-click on the last row, not yet
    // filled in, plays it.
    const QModelIndex last = row(QStringLiteral("CLIP49.MP4"));
    VoFileInfoModel *wanted = m_window->fileList().last();
    // A precondition: if the last track were ready by now, the double-click would prove nothing
    // about rows that are still waiting.
    QVERIFY(!wanted->m_trackReady);
    doubleClickRow(last);
    QCOMPARE(m_window->currentFile(), wanted);
    QCOMPARE(playing(m_window.get()), QStringLiteral("CLIP49.MP4"));
    QTRY_VERIFY_WITH_TIMEOUT(wanted->m_trackReady, 30000);

    QTRY_COMPARE_WITH_TIMEOUT(loadOrder.size(), 50, 60000);
    QVERIFY(!progress->isVisible());
    for (VoFileInfoModel *file : m_window->fileList()) {
        QVERIFY(file->m_trackReady);
        QCOMPARE(file->samples().size(), 1500);
    }
    // The rest fill in from the top: the first ten read hold none of the last ten rows.
    const QList<VoFileInfoModel *> list = m_window->fileList();
    int seen = 0;
    for (VoFileInfoModel *file : qAsConst(loadOrder)) {
        // The file played first and the one double-clicked may be read ahead of their turn, so
        // neither counts towards the ten.
        const int r = list.indexOf(file);
        if (file == wanted || r == first)
            continue;
        // The list has rows 0 to 49, so r < 40 rules out the last ten. Exact order is not
        // demanded, only that reading starts near the top.
        QVERIFY2(r < 40, qPrintable(file->fileName()));
        if (++seen == 10)
            break;
    }
    QCOMPARE(rows(), names(list, m_window->currentFile()));
}

void TestPlaylist::addingAListedFileBuildsNothing()
{
    const QString a = recording(QStringLiteral("a.MP4"), 1);
    drop({a});
    VoFileInfoModel *entry = m_window->fileList().first();
    QTRY_VERIFY_WITH_TIMEOUT(entry->m_trackReady, 10000);

    // A build would write the cache file again.
    QVERIFY(QFile::remove(entry->cachePath()));
    // Created after the first load has finished, so whatever it counts comes from the two attempts
    // to add the file again.
    QSignalSpy queued(loader(), &KdTrackLoader::progressChanged);
    drop({a});
    m_window->openFiles({a});
    QCOMPARE(m_window->fileList(), QList<VoFileInfoModel *>{entry});
    QCOMPARE(m_window->currentFile(), entry);
    QCOMPARE(queued.size(), 0);
    // Gives a build in the background time to write the cache file, whose absence would otherwise
    // prove little right after the call.
    QTest::qWait(200);
    QVERIFY(!QFile::exists(entry->cachePath()));
    // The samples are still those held by the entry, 8 as recording() writes them, even though the
    // cache on disk is gone.
    QCOMPARE(entry->samples().size(), 8);
}

void TestPlaylist::telemetryWaitsForTheTrack()
{
    // A long track takes a while to build, while the picture starts at once.
    const QString trip = longRecording(QStringLiteral("trip.MP4"), 1, 36000);
    drop({trip});
    VoFileInfoModel *file = m_window->currentFile();
    auto *lng = m_window->findChild<QLabel *>(QStringLiteral("label_lng"));
    auto *gx = m_window->findChild<QPushButton *>(QStringLiteral("pushBtn_gsensor_x"));
    QElapsedTimer clock;
    clock.start();
    // Runs while the longitude label still shows its idle text, at most 30 seconds. In each round
    // the G-sensor button must be idle too, unless the track is ready. The short wait lets queued
    // events through.
    while (lng->text() == QLatin1String("000.0000") && clock.elapsed() < 30000) {
        QVERIFY2(gx->text() == QLatin1String("X:0.0000G") || file->m_trackReady, "telemetry before the track");
        QTest::qWait(1);
    }
    QVERIFY(file->m_trackReady);
    QCOMPARE(file->samples().size(), 36000);
    // The loop also ends on its time limit, so this check tells a real longitude from a timeout.
    QVERIFY(lng->text() != QLatin1String("000.0000"));
}

// The web engine's start holds the window's thread: it waits for the first
// picture and the first seconds after it, then comes.
void TestPlaylist::mapWaitsForTheFirstSecondsOfPlayback()
{
    // As the program starts with a recording named on its command line.
    m_window.reset();
    // The window made by init() has to be gone by now, as the test needs one whose web engine has
    // not had time to start.
    clearStore();
    m_window = std::make_unique<PelmoraMainWindow>(nullptr);
    m_window->show();
    m_window->openFiles({recording(QStringLiteral("a.MP4"), 1)});
    auto *map = m_window->findChild<QWebEngineView *>(QStringLiteral("webview"));
    auto *renderer = m_window->findChild<VoOpenGLWidget *>();
    // Until a picture shows, each round checks that no page exists. The limit of 10 seconds only
    // ends the loop; the check after it fails if no picture came.
    QElapsedTimer clock;
    clock.start();
    while (!showsColour(renderer) && clock.elapsed() < 10000) {
        // The web engine has not started: its page does not exist yet.
        QVERIFY(!map->findChild<QWebEnginePage *>());
        QTest::qWait(5);
    }
    QVERIFY(showsColour(renderer));
    // Counts two more seconds from the first picture. The page is looked up with findChild()
    // because map->page() would create it and so start the web engine itself.
    clock.restart();
    while (clock.elapsed() < 2000) {
        QVERIFY(!map->findChild<QWebEnginePage *>());
        QTest::qWait(20);
    }
    QTRY_VERIFY_WITH_TIMEOUT(map->findChild<QWebEnginePage *>(), 10000);
    // The page exists by now, so page() only returns it. A valid requested URL shows that the map
    // was actually asked to load.
    QTRY_VERIFY(map->page()->requestedUrl().isValid());
}

QTEST_MAIN(TestPlaylist)
#include "tst_playlist.moc"
