#include "mainwindow/pelmoramainwindow.h"

#include "filelist/kddevicetreeview.h"
#include "fullfolder.h"
#include "playbackfixtures.h"
#include "settings/kddefaultsettings.h"
#include "track/vofileinfomodel.h"
#include "trips/tripbook.h"

#include <algorithm>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QXmlStreamReader>

using namespace PlaybackFixtures;

namespace {

// The names of the tracks (GPX) or placemarks (KML) of a file, in order.
QStringList trackNames(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("<missing>")};
    QXmlStreamReader xml(&file);
    QStringList names;
    bool inTrack = false;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("trk") || xml.name() == QLatin1String("Placemark"))
            inTrack = true;
        else if (xml.name() == QLatin1String("name") && inTrack) {
            names << xml.readElementText();
            inTrack = false;
        }
    }
    return xml.hasError() ? QStringList{xml.errorString()} : names;
}

} // namespace

class TestTrackExport : public PlaybackWindowTest
{
    Q_OBJECT

private:

    KdDeviceTreeView *view() const { return m_window->findChild<KdDeviceTreeView *>(); }
    // Right-clicks the list at row (-1: below the rows), picks the menu item
    // named choice, answers the save dialog with answer, and returns the
    // menu's texts.
    QStringList exportThroughMenu(int row, const QString &choice, const QString &answer);

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void exportOneAndAll();
    void failedExportIsShown();
    void fullDiskIsShownWithItsReason();
    void exportTrip();
    void cancelStopsTheExport();
};

void TestTrackExport::initTestCase()
{
    QVERIFY(useOwnFolders());
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QVERIFY(makeRecording(m_dir.path(), QStringLiteral("2024_0412_101500.MP4"), drive(8)));
    QVERIFY(makeRecording(m_dir.path(), QStringLiteral("2024_0412_102000.MOV"), drive(6), baseMov()));
    // List order is the files' modification order.
    QFile later(m_dir.filePath(QStringLiteral("2024_0412_102000.MOV")));
    QVERIFY(later.open(QIODevice::ReadWrite));
    QVERIFY(later.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
}

void TestTrackExport::init()
{
    QVERIFY(openWindow());
    m_window->openFiles({m_dir.filePath(QStringLiteral("2024_0412_102000.MOV")),
                         m_dir.filePath(QStringLiteral("2024_0412_101500.MP4"))});
    QCOMPARE(m_window->fileList().size(), 2);
}

void TestTrackExport::cleanup()
{
    m_window.reset();
}

QStringList TestTrackExport::exportThroughMenu(int row, const QString &choice, const QString &answer)
{
    QStringList texts;
    QTimer::singleShot(300, [&] {
        // The file dialog that the choice opens is answered once it is up.
        QTimer::singleShot(300, [answer] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            if (answer.isEmpty()) {
                dialog->reject();
                return;
            }
            dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(answer);
            static_cast<QDialog *>(dialog)->accept();
        });
        pickFromPopupMenu(choice, [&](QAction *action) { texts << action->text(); });
    });
    QWidget *viewport = view()->viewport();
    const QPoint at = row >= 0 ? view()->visualRect(shownRecordingRow(view(), row)).center()
                               : QPoint(100, viewport->height() - 10);
    // The window system turns a right press into the menu request.
    QTest::mouseClick(m_window->windowHandle(), Qt::RightButton, Qt::NoModifier, viewport->mapTo(m_window.get(), at));
    QTest::qWait(1000);
    return texts;
}

void TestTrackExport::exportOneAndAll()
{
    const QString one = m_dir.filePath(QStringLiteral("one.kml"));
    const QStringList texts = exportThroughMenu(1, QStringLiteral("导出轨迹…"), one);
    QCOMPARE(texts, (QStringList{QStringLiteral("导出轨迹…"), QStringLiteral("保存片段…"),
                                 QStringLiteral("导出全部轨迹…"), QString(), QStringLiteral("打开文件夹…")}));
    // Row 1 is the later file; the name's extension chose KML.
    QTRY_COMPARE(trackNames(one), QStringList{QStringLiteral("2024_0412_102000.MOV")});
    QVERIFY(QFile::exists(one));
    auto *notice = m_window->findChild<QLabel *>(QStringLiteral("label_notice"));
    QVERIFY(notice && notice->text().contains(QDir::toNativeSeparators(one)));

    // Below the rows there is no row to export; a name without an
    // extension gets the chosen filter's, GPX by default.
    const QStringList belowRows = exportThroughMenu(-1, QStringLiteral("导出全部轨迹…"), m_dir.filePath("all"));
    QCOMPARE(belowRows, (QStringList{QStringLiteral("导出全部轨迹…"), QString(), QStringLiteral("打开文件夹…")}));
    QTRY_COMPARE(trackNames(m_dir.filePath("all.gpx")),
                 (QStringList{QStringLiteral("2024_0412_101500.MP4"), QStringLiteral("2024_0412_102000.MOV")}));

    // A cancelled dialog writes nothing.
    exportThroughMenu(0, QStringLiteral("导出轨迹…"), QString());
    QVERIFY(!QFile::exists(m_dir.filePath("2024_0412_101500.gpx")));
}

void TestTrackExport::failedExportIsShown()
{
    // A file where the folder should be: nothing can be written there.
    const QString blocker = m_dir.filePath(QStringLiteral("blocker"));
    QFile(blocker).open(QIODevice::WriteOnly);
    QString shown;
    // The box comes once the export's worker has given up, whenever that is.
    QTimer boxes;
    connect(&boxes, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        shown = box->text();
        box->accept();
    });
    boxes.start(200);
    exportThroughMenu(0, QStringLiteral("导出全部轨迹…"), blocker + QStringLiteral("/tracks.csv"));
    QTRY_VERIFY(!shown.isEmpty());
    QVERIFY2(shown.startsWith(QStringLiteral("无法写入 ") + QDir::toNativeSeparators(blocker + "/tracks.csv")),
             qPrintable(shown));
    QVERIFY(!QFile::exists(blocker + QStringLiteral("/tracks.csv")));
}

// The disk fills part way through the file: the message gives the system's
// reason and an earlier export there stays as it was.
void TestTrackExport::fullDiskIsShownWithItsReason()
{
    // A page for the earlier export, one for the start of the new one.
    FullFolder full(8192);
    if (!full.isValid())
        QSKIP("a full file system is mounted only by root");
    // Longer than the room left.
    const QString fits = m_dir.filePath(QStringLiteral("fits.gpx"));
    exportThroughMenu(0, QStringLiteral("导出全部轨迹…"), fits);
    QTRY_VERIFY(QFileInfo(fits).size() > 4096);
    const QString path = full.filePath(QStringLiteral("tracks.gpx"));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
    old.close();

    // The dialog asks first whether to replace the file; then the export tells.
    QString shown;
    QTimer boxes;
    connect(&boxes, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        if (QAbstractButton *replace = box->button(QMessageBox::Yes)) {
            replace->click();
            return;
        }
        shown = box->text();
        box->accept();
    });
    boxes.start(200);
    exportThroughMenu(0, QStringLiteral("导出全部轨迹…"), path);
    QTRY_VERIFY(!shown.isEmpty());
    QCOMPARE(shown, QStringLiteral("无法写入 %1：No space left on device").arg(QDir::toNativeSeparators(path)));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old"));
    QCOMPARE(QDir(full.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("tracks.gpx")});
}

// Two clips of one drive an hour after the others: their rows offer the
// trip, written as one track with a segment per clip, named by its start
// in the zone the settings name.
void TestTrackExport::exportTrip()
{
    QVector<FixtureRecord> records = drive(6);
    for (FixtureRecord &r : records)
        r.hour = 11;
    QStringList clips;
    for (int i = 0; i < 2; ++i) {
        const QString name = QStringLiteral("20240412_11000%1_F.MP4").arg(3 * i);
        QVERIFY(makeRecording(m_dir.path(), name, records.mid(3 * i, 3)));
        QFile file(m_dir.filePath(name));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(120 + 60 * i), QFileDevice::FileModificationTime));
        clips << m_dir.filePath(name);
    }
    KdDefaultSettings::instance()->setTripTimeZone(QStringLiteral("Asia/Tokyo"));
    m_window->openFiles(clips);
    QCOMPARE(m_window->fileList().size(), 4);
    // One list for both ends: two calls give two lists.
    const auto allRead = [this] {
        const QList<VoFileInfoModel *> files = m_window->fileList();
        return std::all_of(files.cbegin(), files.cend(), [](const VoFileInfoModel *f) { return f->m_trackReady; });
    };
    QTRY_VERIFY(allRead());
    // The trips are regrouped on a turn after the last track came in.
    auto *trips = m_window->findChild<TripBook *>();
    QTRY_VERIFY(trips->tripOf(VoFileInfoModel::identityPathOf(clips.last())) >= 0);

    const QString path = m_dir.filePath(QStringLiteral("trip.gpx"));
    const QStringList texts = exportThroughMenu(3, QStringLiteral("导出行程…"), path);
    QCOMPARE(texts, (QStringList{QStringLiteral("导出轨迹…"), QStringLiteral("导出行程…"), QStringLiteral("保存片段…"),
                                 QStringLiteral("导出全部轨迹…"), QString(), QStringLiteral("打开文件夹…")}));
    QTRY_COMPARE(trackNames(path), QStringList{QStringLiteral("2024-04-12 20:00:00")});
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray gpx = file.readAll();
    QCOMPARE(gpx.count("<trkseg>"), 2);
    QCOMPARE(gpx.count("<trkpt "), 6);
    QVERIFY(gpx.indexOf("<time>2024-04-12T11:00:02Z</time>") < gpx.indexOf("<time>2024-04-12T11:00:03Z</time>"));
}

// A reader that has stopped reading holds the export part way (a pipe
// holds 64 KiB): Cancel, clicked in the progress dialog, stops it there,
// and nothing is told as exported.
void TestTrackExport::cancelStopsTheExport()
{
    QVERIFY(makeRecording(m_dir.path(), QStringLiteral("2024_0412_103000.MP4"), drive(600)));
    m_window->openFiles({m_dir.filePath(QStringLiteral("2024_0412_103000.MP4"))});
    const auto allRead = [this] {
        const QList<VoFileInfoModel *> files = m_window->fileList();
        return files.size() == 3
            && std::all_of(files.cbegin(), files.cend(), [](const VoFileInfoModel *f) { return f->m_trackReady; });
    };
    QTRY_VERIFY(allRead());
    const QString whole = m_dir.filePath(QStringLiteral("whole.gpx"));
    exportThroughMenu(-1, QStringLiteral("导出全部轨迹…"), whole);
    QTRY_VERIFY(QFileInfo(whole).size() > 3 * 65536);

    const QString pipe = m_dir.filePath(QStringLiteral("pipe.gpx"));
    QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const int reader = open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK);
    QVERIFY(reader >= 0);
    const auto closeReader = qScopeGuard([reader] { close(reader); });
    // The save dialog asks whether to replace what is there.
    QTimer replace;
    connect(&replace, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box && box->button(QMessageBox::Yes))
            box->button(QMessageBox::Yes)->click();
    });
    replace.start(200);
    exportThroughMenu(-1, QStringLiteral("导出全部轨迹…"), pipe);
    const auto waiting = [reader] {
        int bytes = 0;
        return ioctl(reader, FIONREAD, &bytes) == 0 ? bytes : -1;
    };
    QTRY_VERIFY(waiting() >= 65536);
    replace.stop();
    auto *progress = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget());
    QVERIFY(progress && progress->isVisible());
    auto *cancel = progress->findChild<QPushButton *>();
    QVERIFY(cancel);
    QTest::mouseClick(progress->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      cancel->mapTo(progress, cancel->rect().center()));

    // Read on: the export ends at the recording it was writing.
    QByteArray written;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            char chunk[65536];
            ssize_t got;
            while ((got = read(reader, chunk, sizeof chunk)) > 0)
                written.append(chunk, int(got));
            return got == 0;
        }(),
        20000);
    QVERIFY2(written.size() < QFileInfo(whole).size(), qPrintable(QString::number(written.size())));
    QVERIFY(!written.contains("</gpx>"));
    auto *notice = m_window->findChild<QLabel *>(QStringLiteral("label_notice"));
    QTRY_VERIFY2(notice->text().endsWith(QStringLiteral("已取消导出轨迹")), qPrintable(notice->text()));
    QVERIFY(!QApplication::activeModalWidget());
}

QTEST_MAIN(TestTrackExport)
#include "tst_trackexport.moc"
