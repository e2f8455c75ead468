#include "filelist/listrows.h"

#include <QtTest>

Q_DECLARE_METATYPE(QVector<QVector<int>>)

namespace {

// "t0(1 2) 3": a trip row of grouping index 0 over entries 1 and 2, then
// entry 3 alone.
QString layout(const QVector<ListRow> &rows)
{
    QStringList parts;
    for (const ListRow &row : rows) {
        if (row.kind == RowKind::Recording) {
            parts << QString::number(row.entries.value(0));
            continue;
        }
        QStringList children;
        for (const ListRow &child : row.children)
            children << QString::number(child.entries.value(0));
        QStringList entries;
        for (int entry : row.entries)
            entries << QString::number(entry);
        // A trip's row stands for exactly the clips below it.
        if (entries != children)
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

void TestListRows::rows_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<QVector<QVector<int>>>("trips");
    QTest::addColumn<QString>("expected");

    QTest::newRow("nothing grouped yet") << 3 << QVector<QVector<int>>{} << "0 1 2";
    QTest::newRow("one-clip trips stay plain rows") << 3 << QVector<QVector<int>>{{0}, {1}, {2}} << "0 1 2";
    QTest::newRow("a trip where its first clip is") << 4 << QVector<QVector<int>>{{1, 2}, {0}, {3}} << "0 t0(1 2) 3";
    QTest::newRow("clips in list order, not trip order") << 3 << QVector<QVector<int>>{{2, 0, 1}} << "t0(0 1 2)";
    QTest::newRow("two channels interleaved") << 4 << QVector<QVector<int>>{{0, 2}, {1, 3}} << "t0(0 2) t1(1 3)";
    QTest::newRow("a clip not placed yet between a trip's") << 3 << QVector<QVector<int>>{{0, 2}} << "t0(0 2) 1";
    QTest::newRow("a trip with one listed clip left") << 2 << QVector<QVector<int>>{{1, 5}, {0}} << "0 1";
    QTest::newRow("entries out of range are left out") << 3 << QVector<QVector<int>>{{-1, 0, 1, 7}} << "t0(0 1) 2";
    QTest::newRow("an entry in two trips goes to the first") << 3 << QVector<QVector<int>>{{0, 1}, {1, 2}} << "t0(0 1) 2";
    QTest::newRow("an entry twice in a trip counts once") << 2 << QVector<QVector<int>>{{0, 0}} << "0 1";
    QTest::newRow("empty list") << 0 << QVector<QVector<int>>{{0, 1}} << "";
}

void TestListRows::rows()
{
    QFETCH(int, entries);
    QFETCH(QVector<QVector<int>>, trips);
    QFETCH(QString, expected);

    QCOMPARE(layout(listRows(entries, trips)), expected);
}

QTEST_GUILESS_MAIN(TestListRows)
#include "tst_listrows.moc"
