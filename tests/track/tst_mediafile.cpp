/*
 * Checks MediaFile::readSpans(), which hands the bytes of many file spans to a callback, for
 * correct bytes and for the number of system reads it needs. initTestCase() writes one 3 MiB file
 * whose bytes follow from their position, so any span can be checked without a second copy. The
 * read count is taken from the kernel's own counter for this process before and after the call. A
 * last test checks that the callback can end the walk early.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "track/mediafile.h"

Q_DECLARE_METATYPE(std::vector<FileSpan>)

namespace {

const int fileSize = 3 << 20;

unsigned char byteAt(int64_t pos)
{
    // 251 is prime and does not divide 1024, so the pattern is shifted from one KiB block to the
    // next: byte 0 is 0, byte 1024 is 140. Data taken from the wrong block is therefore noticed.
    return static_cast<unsigned char>(pos * 7 % 251);
}

// Read system calls this process has made so far (pread included).
qint64 readCalls()
{
    // A Linux interface. Where it cannot be read the function gives -1, and readSpans() then skips
    // the check on the count.
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : io.readAll().split('\n')) {
        if (line.startsWith("syscr:"))
            return line.mid(6).trimmed().toLongLong();
    }
    return -1;
}

std::vector<FileSpan> everyKiB(int64_t from, int count, int64_t size)
{
    std::vector<FileSpan> spans;
    for (int i = 0; i < count; ++i)
        spans.push_back(FileSpan{from + 1024 * i, size});
    return spans;
}

} // namespace

class TestMediaFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void readSpans_data();
    void readSpans();
    void readSpansStopsWhenAsked();

private:
    QTemporaryDir m_dir;
    QByteArray m_path;
};

void TestMediaFile::initTestCase()
{
    QByteArray bytes(fileSize, '\0');
    for (int i = 0; i < fileSize; ++i)
        bytes[i] = char(byteAt(i));
    QFile file(m_dir.filePath(QStringLiteral("bytes.bin")));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    m_path = QFile::encodeName(file.fileName());
}

// Every span gets exactly the file's bytes at it, as many as the file holds;
// the reads are counted where the system counts them.
void TestMediaFile::readSpans_data()
{
    QTest::addColumn<std::vector<FileSpan>>("spans");
    QTest::addColumn<int>("maxReads");

    // The 500 blocks cover 500 KiB, and the gaps of 768 bytes are read along with them: one large
    // read costs less than 500 small ones.
    QTest::newRow("heads of adjacent blocks: one read") << everyKiB(100, 500, 256) << 1;
    QTest::newRow("whole adjacent blocks") << everyKiB(0, 500, 1024) << 1;
    QTest::newRow("three MiB of heads: a read per MiB") << everyKiB(0, 3 * 1024, 256) << 3;
    QTest::newRow("blocks far apart: a read each")
        << std::vector<FileSpan>{{0, 16}, {100000, 16}, {200000, 16}} << 3;
    QTest::newRow("overlapping and repeated")
        << std::vector<FileSpan>{{500, 300}, {600, 50}, {600, 400}, {700, 10}} << 1;
    // Each may cost a read of its own, but the callback must still follow the order of the list,
    // not that of the file.
    QTest::newRow("out of order") << std::vector<FileSpan>{{5000, 64}, {1000, 64}, {3000, 64}} << 3;
    // The first span ends 44 bytes before the end and is complete; the second gets 44 of its 256
    // bytes and the third gets 1.
    QTest::newRow("running past the end")
        << std::vector<FileSpan>{{fileSize - 300, 256}, {fileSize - 44, 256}, {fileSize - 1, 256}} << 1;
    // Offset plus size overflows 64 bits for the last two, so the end must not be computed before
    // the range is checked. No read is allowed for any of them.
    QTest::newRow("outside the file")
        << std::vector<FileSpan>{{fileSize, 64}, {-64, 64}, {INT64_MAX - 8, 64}, {fileSize + 10, INT64_MAX}} << 0;
    QTest::newRow("empty spans among others") << std::vector<FileSpan>{{10, 0}, {10, 20}, {40, 0}, {40, -5}} << 1;
    QTest::newRow("none") << std::vector<FileSpan>{} << 0;
}

void TestMediaFile::readSpans()
{
    QFETCH(std::vector<FileSpan>, spans);
    QFETCH(int, maxReads);
    const MediaFile file(m_path.constData());
    QVERIFY(file.isOpen());
    std::vector<size_t> visited;
    QStringList wrong;
    // Asking costs reads of its own.
    const qint64 first = readCalls();
    // Two calls in a row differ by what one call costs. That amount is taken off again below, as
    // the later count includes one such call.
    const qint64 asking = readCalls() - first;
    const qint64 before = readCalls();
    file.readSpans(spans, [&](size_t i, const unsigned char *bytes, size_t got) {
        visited.push_back(i);
        const FileSpan &span = spans[i];
        // How many bytes the span should yield: none if it starts outside the file or has no
        // positive size, otherwise its size cut at the end of the file.
        const int64_t held = span.offset < 0 || span.offset >= fileSize || span.size <= 0
            ? 0
            : std::min<int64_t>(span.size, fileSize - span.offset);
        if (int64_t(got) != held)
            wrong << QStringLiteral("span %1: %2 bytes, not %3").arg(i).arg(got).arg(held);
        for (size_t k = 0; k < got; ++k) {
            if (bytes[k] != byteAt(span.offset + int64_t(k))) {
                wrong << QStringLiteral("span %1: byte %2 differs").arg(i).arg(k);
                break;
            }
        }
        return true;
    });
    const qint64 reads = readCalls() - before - asking;
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1String("; "))));
    std::vector<size_t> all(spans.size());
    for (size_t i = 0; i < all.size(); ++i)
        all[i] = i;
    // The callback runs once per span and in list order, also for spans that yield no bytes.
    QCOMPARE(visited, all);
    if (before >= 0)
        QVERIFY2(reads <= maxReads, qPrintable(QStringLiteral("%1 reads").arg(reads)));
}

void TestMediaFile::readSpansStopsWhenAsked()
{
    const MediaFile file(m_path.constData());
    size_t calls = 0;
    file.readSpans(everyKiB(0, 100, 64), [&](size_t i, const unsigned char *, size_t) {
        ++calls;
        // True for spans 0 to 8 and false for span 9, which makes ten calls. The spans lie close
        // enough to share a read, so stopping has to work within one as well.
        return i < 9;
    });
    QCOMPARE(calls, size_t(10));
}

QTEST_APPLESS_MAIN(TestMediaFile)
#include "tst_mediafile.moc"
