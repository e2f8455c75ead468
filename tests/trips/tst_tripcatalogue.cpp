/*
 * Checks that TripCatalogue keeps clips across runs, drops an answer once its file has changed,
 * and starts afresh from a database it cannot use. The tests store in an inner scope and open the
 * same path again after it, so what they find comes from disk. init gives each test and data row a
 * new folder. sampleClip derives a clip from a number and describe turns it into text, so one
 * comparison covers all the fields kept.
 */
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include "trackfixtures.h"
#include "trips/tripcatalogue.h"

using namespace TrackFixtures;

namespace {

// Varies the fields with n so that a mixed-up clip or column shows. Since n is used as a second,
// it must stay below 60; the largest in use is 39.
TripClip sampleClip(const QString &path, int n)
{
    TripClip c;
    c.path = path;
    // Clip 2 has no channel, as a single-channel camera names its clips.
    c.channel = n == 2 ? ClipChannel::Unknown : n % 2 ? ClipChannel::Rear : ClipChannel::Front;
    c.eventFolder = n % 3 == 0;
    c.gEvents = n % 2 == 0;
    // Clip 2 keeps invalid fix times and clip 1 an invalid clock start, so missing times have to
    // survive the round trip too.
    if (n != 2) {
        // With 59 seconds added, clip 1 ends at 2024-01-01T00:00:00, across the year's end.
        c.firstFix = QDateTime(QDate(2023, 12, 31), QTime(23, 59, n), Qt::UTC);
        c.lastFix = c.firstFix.addSecs(59);
    }
    c.clockStart = n == 1 ? QDateTime() : QDateTime(QDate(2024, 1, 1), QTime(7, 59, n), Qt::UTC);
    c.durationMs = 60000 + n;
    // This and the figures below are exact in binary, so a difference after reading back is not
    // rounding in the sample.
    c.distanceM = 1234.5 + n;
    c.maxSpeedKnot = 41.25f;
    c.speedSumKnot = 1800.125;
    c.speedSamples = 60;
    c.firstLat = -31.5;
    c.firstLng = 121.25;
    c.lastLat = -31.625;
    c.lastLng = 121.375;
    return c;
}

QString describe(const TripClip &c)
{
    // Nine significant digits for a float and seventeen for a double tell any two values apart, so
    // equal text means equal numbers. An invalid time becomes an empty field.
    return QStringList{c.path, clipChannelName(c.channel), QString::number(c.eventFolder), QString::number(c.gEvents),
                       c.firstFix.toString(Qt::ISODateWithMs), c.lastFix.toString(Qt::ISODateWithMs),
                       c.clockStart.toString(Qt::ISODateWithMs), QString::number(c.durationMs),
                       QString::number(c.distanceM, 'g', 17), QString::number(c.maxSpeedKnot, 'g', 9),
                       QString::number(c.speedSumKnot, 'g', 17), QString::number(c.speedSamples),
                       QString::number(c.firstLat, 'g', 17), QString::number(c.firstLng, 'g', 17),
                       QString::number(c.lastLat, 'g', 17), QString::number(c.lastLng, 'g', 17)}
        .join(QLatin1Char(';'));
}

CatalogueEntry entryOf(const QString &path, int n)
{
    // The stamp is taken from the file at this call. The file must already have its final content,
    // or the stored stamp will not match later.
    return CatalogueEntry{sampleClip(QFileInfo(path).absoluteFilePath(), n), FileStamp::of(QFileInfo(path))};
}

} // namespace

class TestTripCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void reusedWhenNothingChanged();
    void changedFilesAreReadAgain_data();
    void changedFilesAreReadAgain();
    void rebuiltFromWhatIsNotOurs_data();
    void rebuiltFromWhatIsNotOurs();
    void noPlaceForIt();

private:
    QString catalogue() const { return m_dir->filePath(QStringLiteral("trips.sqlite")); }
    QStringList makeClips(int count);

    QScopedPointer<QTemporaryDir> m_dir;
};

void TestTripCatalogue::init()
{
    // Qt Test calls this before each test function and each data row. Replacing the directory also
    // deletes the one before, with its catalogue.
    m_dir.reset(new QTemporaryDir);
}

QStringList TestTripCatalogue::makeClips(int count)
{
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        // Two digits per number keep the names in the form of a recording up to 100 clips. The
        // content is filler, and each file is one byte longer than the last.
        paths << m_dir->filePath(QStringLiteral("20231231_2359%1_F.MP4").arg(i, 2, 10, QLatin1Char('0')));
        writeFile(paths.last(), QByteArray(100 + i, 'v'));
    }
    return paths;
}

void TestTripCatalogue::reusedWhenNothingChanged()
{
    const QStringList clips = makeClips(3);
    {
        TripCatalogue first(catalogue());
        QVERIFY(first.isOpen());
        // A catalogue made where there was no file counts as rebuilt as well.
        QVERIFY(first.wasRebuilt());
        TripClip found;
        QVERIFY(!first.find(QFileInfo(clips.at(0)), &found));
        QVERIFY(first.store({entryOf(clips.at(0), 0), entryOf(clips.at(1), 1), entryOf(clips.at(2), 2)}));
        // A clip read again replaces what was kept for it.
        QVERIFY(first.store({entryOf(clips.at(1), 5)}));
    }
    TripCatalogue again(catalogue());
    QVERIFY(again.isOpen());
    QVERIFY(!again.wasRebuilt());
    for (int i = 0; i < 3; ++i) {
        TripClip found;
        QVERIFY2(again.find(QFileInfo(clips.at(i)), &found), qPrintable(clips.at(i)));
        // Clip 1 was stored twice, first from sample 1 and then from sample 5, and only the later
        // one may come back.
        QCOMPARE(describe(found), describe(sampleClip(QFileInfo(clips.at(i)).absoluteFilePath(), i == 1 ? 5 : i)));
    }
    // A good catalogue must not be set aside when it is opened again.
    QVERIFY(!QFile::exists(catalogue() + QStringLiteral(".bad")));
}

void TestTripCatalogue::changedFilesAreReadAgain_data()
{
    QTest::addColumn<QString>("change");

    QTest::newRow("written again, other size") << "size";
    QTest::newRow("same size, newer time") << "time";
    QTest::newRow("removed") << "removed";
}

void TestTripCatalogue::changedFilesAreReadAgain()
{
    QFETCH(QString, change);

    const QStringList clips = makeClips(2);
    {
        TripCatalogue catalogueNow(catalogue());
        QVERIFY(catalogueNow.store({entryOf(clips.at(0), 0), entryOf(clips.at(1), 1)}));
    }
    if (change == QLatin1String("size")) {
        // From 100 bytes to 4000, so the size alone gives the change away even if the file time is
        // too coarse to differ.
        writeFile(clips.at(0), QByteArray(4000, 'w'));
    } else if (change == QLatin1String("time")) {
        QFile file(clips.at(0));
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Leaves the 100 bytes as they are and moves only the modification time, by two whole
        // seconds.
        QVERIFY(file.setFileTime(QFileInfo(file).lastModified().addSecs(2), QFileDevice::FileModificationTime));
    } else {
        QVERIFY(QFile::remove(clips.at(0)));
    }
    TripCatalogue later(catalogue());
    TripClip found;
    QVERIFY(!later.find(QFileInfo(clips.at(0)), &found));
    // The change to one file must not cost the other its entry.
    QVERIFY(later.find(QFileInfo(clips.at(1)), &found));
    const QString added = m_dir->filePath(QStringLiteral("new.MP4"));
    writeFile(added, "new");
    QVERIFY(!later.find(QFileInfo(added), &found));
    // Looked up together, each answer stays with its own file.
    const QVector<std::optional<TripClip>> together
        = later.find(QVector<QFileInfo>{QFileInfo(clips.at(0)), QFileInfo(added), QFileInfo(clips.at(1))});
    // One answer per file asked for, in the order asked; a miss is an empty optional in its place
    // and is not left out.
    QCOMPARE(together.size(), 3);
    QVERIFY(!together.at(0));
    QVERIFY(!together.at(1));
    QVERIFY(together.at(2));
    QCOMPARE(describe(*together.at(2)), describe(sampleClip(QFileInfo(clips.at(1)).absoluteFilePath(), 1)));
}

void TestTripCatalogue::rebuiltFromWhatIsNotOurs_data()
{
    QTest::addColumn<QString>("kind");

    QTest::newRow("not a database") << "garbage";
    QTest::newRow("empty file") << "empty";
    QTest::newRow("another program's database") << "foreign";
    QTest::newRow("an older schema") << "older";
    QTest::newRow("a damaged page") << "damaged";
    QTest::newRow("a cut header") << "cut";
}

void TestTripCatalogue::rebuiltFromWhatIsNotOurs()
{
    QFETCH(QString, kind);

    // Forty entries make the database grow past two pages of 4096 bytes, which the damaged case
    // needs and checks below.
    const QStringList clips = makeClips(40);
    if (kind == QLatin1String("garbage")) {
        writeFile(catalogue(), QByteArray(8192, '\x5a'));
    } else if (kind == QLatin1String("empty")) {
        // SQLite itself accepts a file of no length as an empty database, so opening it without an
        // error is not enough to call it a catalogue.
        writeFile(catalogue(), QByteArray());
    } else if (kind == QLatin1String("foreign") || kind == QLatin1String("older")) {
        {
            // A connection name of its own, inside a block: the database and query objects must be
            // gone before removeDatabase, or Qt warns that the connection is still in use.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
            db.setDatabaseName(catalogue());
            QVERIFY(db.open());
            QSqlQuery query(db);
            // The two kinds differ only in this id. Both have a clips table with two columns, so
            // neither the table's name nor the id alone may pass for the current schema.
            if (kind == QLatin1String("older"))
                QVERIFY(query.exec(QStringLiteral("PRAGMA application_id = 1347179602")));
            QVERIFY(query.exec(QStringLiteral("CREATE TABLE clips (path TEXT PRIMARY KEY, size INTEGER)")));
            // The path and the 100 bytes are those of the real first clip, so the failed lookup
            // below shows that this row was not taken over.
            QVERIFY(query.exec(QStringLiteral("INSERT INTO clips VALUES ('%1', 100)").arg(clips.at(0))));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("other"));
    } else {
        {
            TripCatalogue good(catalogue());
            QVector<CatalogueEntry> entries;
            for (int i = 0; i < clips.size(); ++i)
                entries << entryOf(clips.at(i), i);
            QVERIFY(good.store(entries));
        }
        QFile file(catalogue());
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.size() > 8192);
        if (kind == QLatin1String("damaged")) {
            // The whole second page, the clips table's root.
            QVERIFY(file.seek(4096));
            QCOMPARE(file.write(QByteArray(4096, '\x7f')), qint64(4096));
        } else {
            // The header of an SQLite file is 100 bytes long, so this leaves only part of it.
            file.resize(60);
        }
    }
    // Taken after the writers above have closed the file and before the catalogue opens it, to
    // compare with what is set aside.
    const QByteArray before = readAll(catalogue());

    {
        TripCatalogue rebuilt(catalogue());
        QVERIFY(rebuilt.isOpen());
        QVERIFY(rebuilt.wasRebuilt());
        TripClip found;
        QVERIFY(!rebuilt.find(QFileInfo(clips.at(0)), &found));
        QVERIFY(rebuilt.store({entryOf(clips.at(0), 0)}));
    }
    // The old file is kept under the .bad name byte for byte, so it has to be moved away before
    // anything is written to it.
    QCOMPARE(readAll(catalogue() + QStringLiteral(".bad")), before);
    TripCatalogue again(catalogue());
    // The replacement must itself be recognised at the next opening, with the clip stored in it.
    QVERIFY(!again.wasRebuilt());
    TripClip found;
    QVERIFY(again.find(QFileInfo(clips.at(0)), &found));
    QCOMPARE(describe(found), describe(entryOf(clips.at(0), 0).clip));
}

void TestTripCatalogue::noPlaceForIt()
{
    const QStringList clips = makeClips(1);
    // The folders above the file do not exist, so SQLite cannot create it. Lookups and stores then
    // have to return false, and the caller goes on without a catalogue.
    TripCatalogue nowhere(m_dir->filePath(QStringLiteral("missing/folder/trips.sqlite")));
    QVERIFY(!nowhere.isOpen());
    TripClip found;
    QVERIFY(!nowhere.find(QFileInfo(clips.at(0)), &found));
    QVERIFY(!nowhere.store({entryOf(clips.at(0), 0)}));
}

// Qt's SQL drivers need an application object to be loaded, so the variant without one would not
// do here.
QTEST_GUILESS_MAIN(TestTripCatalogue)
#include "tst_tripcatalogue.moc"
