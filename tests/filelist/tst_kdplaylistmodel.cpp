// The list's rows of moments: the channels of one moment folded into the
// row of its main channel once the trips pair them, what pointed at a
// channel's own row then pointing at the moment's, and a channel that
// leaves the list leaving the row to the others.

#include "filelist/kdplaylistmodel.h"
#include "filelist/listrows.h"
#include "recordingfiles.h"
#include "trips/tripbook.h"

#include <QPersistentModelIndex>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QList<VoFileInfoModel *> rowFiles(const QModelIndex &row)
{
    return row.data(KdPlaylistModel::RowFilesRole).value<QList<VoFileInfoModel *>>();
}

RowKind kindOf(const QModelIndex &row)
{
    return RowKind(row.data(KdPlaylistModel::RowKindRole).toInt());
}

} // namespace

class TestKdPlaylistModel : public QObject
{
    Q_OBJECT

private slots:
    void momentRowFollowsItsChannels();
};

void TestKdPlaylistModel::momentRowFollowsItsChannels()
{
    QTemporaryDir dir;
    RecordingFiles files(dir.path());
    // The rear written first; a front of another moment after them.
    VoFileInfoModel *rear = files.add(QStringLiteral("20230115_083000R.ts"), 10);
    VoFileInfoModel *front = files.add(QStringLiteral("20230115_083000F.ts"), 10);
    VoFileInfoModel *later = files.add(QStringLiteral("20230115_083500F.ts"), 10);
    QVERIFY(rear && front && later);

    KdPlaylistModel model(files.playlist());
    TripBook book(nullptr);
    model.setTrips(&book);
    QCOMPARE(model.rowCount(), 3);
    const QPersistentModelIndex rearRow(model.index(0, 0));
    QCOMPARE(rowFiles(rearRow), QList<VoFileInfoModel *>{rear});

    QSignalSpy regrouped(&book, &TripBook::tripsChanged);
    for (VoFileInfoModel *file : files.all()) {
        book.add(file->identityPath());
        book.trackRead(*file);
    }
    QVERIFY(regrouped.wait(2000));

    // One row for the moment, where its front is listed, and the later front.
    QCOMPARE(model.rowCount(), 2);
    const QModelIndex moment = model.index(0, 0);
    QCOMPARE(kindOf(moment), RowKind::Moment);
    QCOMPARE(moment.data(KdPlaylistModel::FileRole).value<VoFileInfoModel *>(), front);
    QCOMPARE(rowFiles(moment), (QList<VoFileInfoModel *>{front, rear}));
    QCOMPARE(moment.data(KdPlaylistModel::BytesRole).toLongLong(), front->fileInfo().size() + rear->fileInfo().size());
    QCOMPARE(model.index(1, 0).data(KdPlaylistModel::BytesRole).toLongLong(), later->fileInfo().size());
    QCOMPARE(moment.data(KdPlaylistModel::ChannelsRole).toStringList(), (QStringList{"前", "后"}));
    const QString tip = moment.data(Qt::ToolTipRole).toString();
    QVERIFY2(tip.contains(QStringLiteral("前路：20230115_083000F.ts")) && tip.contains(QStringLiteral("后路：20230115_083000R.ts")),
             qPrintable(tip));
    QCOMPARE(QModelIndex(rearRow), moment);
    QCOMPARE(model.indexOf(rear), moment);
    QCOMPARE(model.indexOf(front), moment);
    QCOMPARE(kindOf(model.index(1, 0)), RowKind::Recording);
    QVERIFY(model.index(1, 0).data(KdPlaylistModel::ChannelsRole).toStringList().isEmpty());

    // The front leaves: the row stays, the rear's, and is a plain one once
    // regrouped.
    const QString frontPath = front->identityPath();
    files.playlist()->remove(front);
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.index(0, 0).data(KdPlaylistModel::FileRole).value<VoFileInfoModel *>(), rear);
    QCOMPARE(rowFiles(model.index(0, 0)), QList<VoFileInfoModel *>{rear});
    book.remove(frontPath);
    QVERIFY(regrouped.wait(2000));
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(kindOf(model.index(0, 0)), RowKind::Recording);
    QCOMPARE(model.index(0, 0).data(KdPlaylistModel::FileRole).value<VoFileInfoModel *>(), rear);
    QCOMPARE(QModelIndex(rearRow), model.index(0, 0));
}

QTEST_GUILESS_MAIN(TestKdPlaylistModel)
#include "tst_kdplaylistmodel.moc"
