/*
 * Checks how numbered list entries are grouped into rows, by writing the result as a short text
 * and comparing that. A data row gives the number of entries and the trips and moments as lists of
 * entry numbers; rows() passes them to listRows() and layout() turns the nested result into text.
 * The text shows kind, order and nesting at once. If a result breaks a rule that holds for all
 * rows, layout() returns words that no data row expects, so each case tests those rules too.
 */
#include "filelist/listrows.h"

#include <QtTest>

// Test data columns can only hold types known to Qt's meta-type system.
Q_DECLARE_METATYPE(QVector<QVector<int>>)

namespace {

// A row that is not a moment is written as its first entry. A moment keeps its entries in their
// given order, main first: {2, 4} becomes "m(2 4)".
QString rowText(const ListRow &row)
{
    if (row.kind != RowKind::Moment)
        return QString::number(row.entries.value(0));
    QStringList channels;
    for (int entry : row.entries)
        channels << QString::number(entry);
    return QStringLiteral("m(%1)").arg(channels.join(QLatin1Char(' ')));
}

// "t0(1 m(2 4)) 3": a trip row of grouping index 0 over entry 1 and the
// moment of entries 2 (its main) and 4, then entry 3 alone.
QString layout(const QVector<ListRow> &rows)
{
    QStringList parts;
    for (const ListRow &row : rows) {
        if (row.kind != RowKind::Trip) {
            parts << rowText(row);
            continue;
        }
        QStringList children;
        for (const ListRow &child : row.children) {
            if (child.kind == RowKind::Trip)
                return QStringLiteral("trip in a trip");
            children << rowText(child);
        }
        QStringList entries;
        for (int entry : row.entries)
            entries << QString::number(entry);
        // Of a moment only the main counts here: for "t0(m(0 1) m(2 3))" the trip's entries must
        // be 0 and 2, in that order, without the channels 1 and 3.
        QStringList mains;
        for (const ListRow &child : row.children)
            mains << QString::number(child.entries.value(0));
        // A trip's row stands for exactly the clips below it.
        if (entries != mains)
            return QStringLiteral("mismatch");
        parts << QStringLiteral("t%1(%2)").arg(row.trip).arg(children.join(QLatin1Char(' ')));
    }
    return parts.join(QLatin1Char(' '));
}

} // namespace

class TestListRows : public QObject
{
    Q_OBJECT

private slots:
    void rows_data();
    void rows();
};

// The number after t is the trip's index in the given list, not its place among the rows. A trip
// needs at least two rows below it, and a moment at least two channels, to show as such.
void TestListRows::rows_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<QVector<QVector<int>>>("trips");
    QTest::addColumn<QVector<QVector<int>>>("moments");
    QTest::addColumn<QString>("expected");
    const QVector<QVector<int>> none;

    QTest::newRow("nothing grouped yet") << 3 << QVector<QVector<int>>{} << none << "0 1 2";
    QTest::newRow("one-clip trips stay plain rows") << 3 << QVector<QVector<int>>{{0}, {1}, {2}} << none << "0 1 2";
    QTest::newRow("a trip where its first clip is") << 4 << QVector<QVector<int>>{{1, 2}, {0}, {3}} << none << "0 t0(1 2) 3";
    QTest::newRow("clips in list order, not trip order") << 3 << QVector<QVector<int>>{{2, 0, 1}} << none << "t0(0 1 2)";
    QTest::newRow("two channels interleaved") << 4 << QVector<QVector<int>>{{0, 2}, {1, 3}} << none << "t0(0 2) t1(1 3)";
    QTest::newRow("a clip not placed yet between a trip's") << 3 << QVector<QVector<int>>{{0, 2}} << none << "t0(0 2) 1";
    // Entry 5 does not exist in a list of 2, which leaves the trip with entry 1 alone: a plain
    // row.
    QTest::newRow("a trip with one listed clip left") << 2 << QVector<QVector<int>>{{1, 5}, {0}} << none << "0 1";
    QTest::newRow("entries out of range are left out") << 3 << QVector<QVector<int>>{{-1, 0, 1, 7}} << none << "t0(0 1) 2";
    // Entry 1 is taken by trip 0, so trip 1 is left with entry 2 only and is not shown as a trip.
    QTest::newRow("an entry in two trips goes to the first") << 3 << QVector<QVector<int>>{{0, 1}, {1, 2}} << none << "t0(0 1) 2";
    QTest::newRow("an entry twice in a trip counts once") << 2 << QVector<QVector<int>>{{0, 0}} << none << "0 1";
    QTest::newRow("empty list") << 0 << QVector<QVector<int>>{{0, 1}} << none << "";

    using Moments = QVector<QVector<int>>;
    // The main is entry 1, so the row takes that place and entry 0 disappears from its own.
    QTest::newRow("a moment's row where its main is listed")
        << 3 << QVector<QVector<int>>{} << Moments{{1, 0}} << "m(1 0) 2";
    QTest::newRow("a trip of moments") << 4 << QVector<QVector<int>>{{0, 2}} << Moments{{0, 1}, {2, 3}}
                                       << "t0(m(0 1) m(2 3))";
    // Entries 1 and 3 are folded into the moments of 0 and 2, so trip 0 has nothing left; the
    // other trip still keeps its index 1.
    QTest::newRow("a trip of absorbed channels vanishes")
        << 4 << QVector<QVector<int>>{{1, 3}, {0, 2}} << Moments{{0, 1}, {2, 3}} << "t1(m(0 1) m(2 3))";
    QTest::newRow("a moment and a lone clip in a trip")
        << 3 << QVector<QVector<int>>{{0, 2}} << Moments{{0, 1}} << "t0(m(0 1) 2)";
    QTest::newRow("a trip left with one moment is no trip")
        << 3 << QVector<QVector<int>>{{0, 1}} << Moments{{0, 1}} << "m(0 1) 2";
    QTest::newRow("three channels") << 3 << QVector<QVector<int>>{} << Moments{{2, 0, 1}} << "m(2 0 1)";
    QTest::newRow("a moment of one listed channel is a plain row")
        << 2 << QVector<QVector<int>>{} << Moments{{0, 9}, {-1, 1}} << "0 1";
    QTest::newRow("a channel in two moments goes to the first")
        << 3 << QVector<QVector<int>>{} << Moments{{0, 1}, {2, 1}} << "m(0 1) 2";
    // Entry 1 already belongs to the moment of 0, so the second moment is dropped whole and entry
    // 2 stays a plain row.
    QTest::newRow("a main already absorbed starts no moment")
        << 3 << QVector<QVector<int>>{} << Moments{{0, 1}, {1, 2}} << "m(0 1) 2";
}

void TestListRows::rows()
{
    QFETCH(int, entries);
    QFETCH(QVector<QVector<int>>, trips);
    QFETCH(QVector<QVector<int>>, moments);
    QFETCH(QString, expected);

    QCOMPARE(layout(listRows(entries, trips, moments)), expected);
}

QTEST_GUILESS_MAIN(TestListRows)
#include "tst_listrows.moc"
