/*
 * Writes and reads the text record of a saved clip and checks files against it. toText and
 * fromText are two halves of one line format, general lines first and then a block for each saved
 * file and each source, so a key added to one must be added to the other. describeFile and
 * describeBytes produce the size and SHA-256 that go into the blocks; verifyManifest parses a
 * manifest and runs describeFile again over the files it finds.
 */
#include "clip/clipmanifest.h"

#include <memory>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <openssl/evp.h>

namespace {

// fromText compares this byte for byte, so changing it makes manifests already written unreadable.
const QByteArray kFirstLine = "# Pelmora Viewer clip manifest, version 1";

// Always a decimal point and three digits, whatever the locale: 12.3456 is written as 12.346, so
// times read back are rounded to milliseconds.
QString seconds(double value)
{
    return QString::number(value, 'f', 3);
}

// An invalid time becomes "-", which fromText reads back as an invalid time. Neither form holds a
// space, which the "utc" line needs to be split in two.
QString utc(const QDateTime &time)
{
    return time.isValid() ? time.toUTC().toString(Qt::ISODateWithMs) : QStringLiteral("-");
}

// The line with the path has to lead the block: fromText starts a new entry there and gives the
// lines after it to that entry.
void writeFile(QStringList *lines, const QString &kind, const ManifestFile &file, bool source)
{
    lines->append(QString());
    lines->append(kind + QStringLiteral(": ") + file.path);
    lines->append(QStringLiteral("size: %1").arg(file.size));
    lines->append(QStringLiteral("modified: ") + utc(file.modified));
    lines->append(QStringLiteral("sha256: ") + QString::fromLatin1(file.sha256));
    if (source) {
        lines->append(QStringLiteral("gps: ") + file.gpsFormat);
        lines->append(QStringLiteral("part: %1 %2").arg(seconds(file.from), seconds(file.to)));
    }
}

// Needs exactly two numbers; with any other count both outputs stay as they were.
bool twoNumbers(const QString &value, double *a, double *b)
{
    const QStringList parts = value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    bool okA = false;
    bool okB = false;
    if (parts.size() == 2) {
        *a = parts.at(0).toDouble(&okA);
        *b = parts.at(1).toDouble(&okB);
    }
    return okA && okB;
}

// Compares size and checksum only, so a copy with another name or date still matches. A file that
// cannot be read counts as different.
bool sameContents(const QString &path, const ManifestFile &expected)
{
    ManifestFile found;
    QString error;
    return describeFile(path, [](qint64) { return true; }, &found, &error) == ClipOutcome::Saved
        && found.size == expected.size && found.sha256 == expected.sha256;
}

} // namespace

QByteArray ClipManifest::toText() const
{
    QStringList lines{
        QString::fromLatin1(kFirstLine),
        QStringLiteral("# Times in seconds from the start of the first recording; an untouched clip is cut "
                       "at key frames, so it may begin earlier and end later than asked."),
        QStringLiteral("program: ") + program,
        QStringLiteral("created: ") + utc(created),
        QStringLiteral("copy: ") + copy,
        QStringLiteral("asked: %1 %2").arg(seconds(askedStart), seconds(askedEnd)),
        QStringLiteral("saved: %1 %2").arg(seconds(savedStart), seconds(savedEnd)),
        QStringLiteral("utc: %1 %2").arg(utc(utcStart), utc(utcEnd)),
    };
    for (const ManifestFile &file : saved)
        writeFile(&lines, QStringLiteral("file"), file, false);
    for (const ManifestFile &file : sources)
        writeFile(&lines, QStringLiteral("source"), file, true);
    // The final newline gives fromText one empty last line, which it skips.
    return lines.join(QLatin1Char('\n')).toUtf8() + '\n';
}

// Strict on purpose of the format: an unknown key or a malformed number ends the reading with the
// line's number. Lines that are absent are not reported, and after a failure the manifest may be
// partly filled.
bool ClipManifest::fromText(const QByteArray &text, ClipManifest *manifest, QString *error)
{
    const QList<QByteArray> lines = text.split('\n');
    if (lines.isEmpty() || lines.first() != kFirstLine) {
        *error = QStringLiteral("not a clip manifest");
        return false;
    }
    *manifest = ClipManifest();
    ManifestFile *file = nullptr;
    for (int n = 1; n < lines.size(); ++n) {
        const QString line = QString::fromUtf8(lines.at(n));
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Splits at the first ": " only, so a path that holds one itself survives: "file: a:
        // b.mp4" gives "a: b.mp4".
        const int colon = line.indexOf(QStringLiteral(": "));
        const QString key = line.left(colon);
        const QString value = colon < 0 ? QString() : line.mid(colon + 2);
        bool ok = colon > 0;
        if (key == QLatin1String("file") || key == QLatin1String("source")) {
            QList<ManifestFile> &list = key == QLatin1String("file") ? manifest->saved : manifest->sources;
            list.append(ManifestFile());
            // Points into the list, and the next append may move its elements, so it is taken anew
            // after each one.
            file = &list.last();
            file->path = value;
        } else if (key == QLatin1String("program")) {
            manifest->program = value;
        } else if (key == QLatin1String("copy")) {
            manifest->copy = value;
        } else if (key == QLatin1String("created")) {
            // Times are not checked, because "-" is a legal value; anything unreadable becomes an
            // invalid time too.
            manifest->created = QDateTime::fromString(value, Qt::ISODateWithMs);
        } else if (key == QLatin1String("asked")) {
            ok = twoNumbers(value, &manifest->askedStart, &manifest->askedEnd);
        } else if (key == QLatin1String("saved")) {
            ok = twoNumbers(value, &manifest->savedStart, &manifest->savedEnd);
        } else if (key == QLatin1String("utc")) {
            const QStringList times = value.split(QLatin1Char(' '));
            manifest->utcStart = QDateTime::fromString(times.value(0), Qt::ISODateWithMs);
            manifest->utcEnd = QDateTime::fromString(times.value(1), Qt::ISODateWithMs);
        } else if (file && key == QLatin1String("size")) {
            file->size = value.toLongLong(&ok);
        } else if (file && key == QLatin1String("modified")) {
            file->modified = QDateTime::fromString(value, Qt::ISODateWithMs);
        } else if (file && key == QLatin1String("sha256")) {
            file->sha256 = value.toLatin1();
            // 32 bytes as hex digits. The later comparison is exact, and toHex() writes lower
            // case.
            ok = file->sha256.size() == 64;
        } else if (file && key == QLatin1String("gps")) {
            file->gpsFormat = value;
        } else if (file && key == QLatin1String("part")) {
            ok = twoNumbers(value, &file->from, &file->to);
        } else {
            // Also reached by a per-file key that comes before the first "file" or "source" line.
            ok = false;
        }
        if (!ok) {
            *error = QStringLiteral("line %1: cannot read \"%2\"").arg(n + 1).arg(line);
            return false;
        }
    }
    return true;
}

// Hashes the file block by block and fills *file only when all of it was read; Saved then means
// success. The callback gets the bytes read so far, and its returning false gives Cancelled, with
// no error text.
ClipOutcome describeFile(const QString &path, const std::function<bool(qint64)> &progress, ManifestFile *file,
                         QString *error)
{
    QFile in(path);
    const QFileInfo info(path);
    if (!info.isFile() || !in.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: %2").arg(path, info.exists() ? in.errorString() : QStringLiteral("not found"));
        return ClipOutcome::Failed;
    }
    // OpenSSL's SHA-256 uses the processor's SHA instructions: several times
    // faster than Qt's, and the checksums of whole recordings are most of a save.
    const std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX *)> hash(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!hash || !EVP_DigestInit_ex(hash.get(), EVP_sha256(), nullptr)) {
        *error = QStringLiteral("SHA-256 is not available");
        return ClipOutcome::Failed;
    }
    // Blocks of 1 MiB keep memory use constant for large recordings. A file of 2.5 MiB normally
    // reports progress at 1, 2 and 2.5 MiB.
    QByteArray block(1 << 20, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        const qint64 read = in.read(block.data(), block.size());
        if (read < 0) {
            *error = QStringLiteral("%1: %2").arg(path, in.errorString());
            return ClipOutcome::Failed;
        }
        if (read == 0)
            break;
        EVP_DigestUpdate(hash.get(), block.constData(), size_t(read));
        total += read;
        if (!progress(total))
            return ClipOutcome::Cancelled;
    }
    file->path = path;
    // The count of bytes hashed, not the size the file system gave, so size and checksum describe
    // the same data.
    file->size = total;
    file->modified = info.lastModified().toUTC();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestSize = 0;
    EVP_DigestFinal_ex(hash.get(), digest, &digestSize);
    file->sha256 = QByteArray(reinterpret_cast<const char *>(digest), int(digestSize)).toHex();
    return ClipOutcome::Saved;
}

// For data in memory: the modified time stays unset and is written as "-".
ManifestFile describeBytes(const QString &name, const QByteArray &data)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestSize = 0;
    EVP_Digest(data.constData(), size_t(data.size()), digest, &digestSize, EVP_sha256(), nullptr);
    ManifestFile file;
    file.path = name;
    file.size = data.size();
    file.sha256 = QByteArray(reinterpret_cast<const char *>(digest), int(digestSize)).toHex();
    return file;
}

// The result tells only whether the manifest could be read; missing and changed files still give
// true and show in *files, saved files first, then sources. On failure *files keeps its former
// contents.
bool verifyManifest(const QString &manifestPath, QList<VerifiedFile> *files, QString *error)
{
    QFile in(manifestPath);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: %2").arg(manifestPath, in.errorString());
        return false;
    }
    ClipManifest manifest;
    if (!ClipManifest::fromText(in.readAll(), &manifest, error)) {
        *error = QStringLiteral("%1: %2").arg(manifestPath, *error);
        return false;
    }
    const QDir folder = QFileInfo(manifestPath).absoluteDir();
    files->clear();
    // The first candidate that exists decides, even if its contents differ; later ones are not
    // tried. If none exists, the first path is reported as missing.
    const auto check = [&](const ManifestFile &expected, const QStringList &candidates) {
        VerifiedFile verified{candidates.first(), VerifiedState::Missing};
        for (const QString &candidate : candidates) {
            if (QFileInfo(candidate).isFile()) {
                verified = {candidate, sameContents(candidate, expected) ? VerifiedState::Ok : VerifiedState::Changed};
                break;
            }
        }
        files->append(verified);
    };
    for (const ManifestFile &file : qAsConst(manifest.saved))
        check(file, {folder.filePath(file.path)});
    // A source recorded as /media/card/a.mp4 is looked for there first, then as a.mp4 beside the
    // manifest, so a folder holding both can be checked elsewhere.
    for (const ManifestFile &file : qAsConst(manifest.sources))
        check(file, {file.path, folder.filePath(QFileInfo(file.path).fileName())});
    return true;
}
