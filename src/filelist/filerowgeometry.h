#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QRect>
#include <QSize>
#include <QString>

#include <algorithm>

// Every row of the file list is the same 490 x 30 strip; the rectangles are
// in viewport coordinates, top being the top of the row.
constexpr int kFileRowWidth = 490;
constexpr int kFileRowHeight = 30;
constexpr int kDeleteButtonSize = 30;

inline QSize fileRowSize()
{
    return QSize(kFileRowWidth, kFileRowHeight);
}

inline QRect deleteButtonRect(int top)
{
    return QRect(kFileRowWidth - kDeleteButtonSize - 25, top + (kFileRowHeight - kDeleteButtonSize) / 2,
                 kDeleteButtonSize, kDeleteButtonSize);
}

inline QRect fileSizeRect(int top)
{
    return QRect(deleteButtonRect(top).left() - 90, top, 61, kFileRowHeight);
}

inline QRect fileNameRect(int top)
{
    return QRect(10, top, fileSizeRect(top).left() - 10 - 12, kFileRowHeight);
}

// A name and, after it, the folders that tell it apart from a row of the
// same name. The hint takes what the name leaves, but never more than a
// third of the rectangle; each text is elided in the middle to its part.
struct FileNameLine {
    QString name;
    QRect nameRect;
    QString hint;
    QRect hintRect;
};

constexpr int kFolderHintGap = 8;
// Lighter than the names' grey.
const QColor kFolderHintColour(187, 187, 187);

inline FileNameLine fileNameLine(const QFontMetrics &metrics, const QRect &rect, const QString &name,
                                 const QString &hint)
{
    FileNameLine line;
    if (hint.isEmpty()) {
        line.name = metrics.elidedText(name, Qt::ElideMiddle, rect.width());
        line.nameRect = rect;
        return line;
    }
    const int nameWidth = std::max(rect.width() - kFolderHintGap - metrics.horizontalAdvance(hint),
                                   (rect.width() - kFolderHintGap) * 2 / 3);
    line.name = metrics.horizontalAdvance(name) <= nameWidth ? name
                                                             : metrics.elidedText(name, Qt::ElideMiddle, nameWidth);
    line.nameRect = QRect(rect.left(), rect.top(), metrics.horizontalAdvance(line.name), rect.height());
    const int hintLeft = line.nameRect.right() + 1 + kFolderHintGap;
    line.hintRect = QRect(hintLeft, rect.top(), rect.right() + 1 - hintLeft, rect.height());
    line.hint = metrics.horizontalAdvance(hint) <= line.hintRect.width()
        ? hint
        : metrics.elidedText(hint, Qt::ElideMiddle, line.hintRect.width());
    return line;
}

// The rows' texts: 13 px in the window's family, then the CJK and Latin
// families a Linux desktop has.
inline QFont fileRowFont()
{
    QFont font(QStringLiteral("微软雅黑"));
    font.setFamilies({QStringLiteral("微软雅黑"), QStringLiteral("Microsoft YaHei"), QStringLiteral("Noto Sans CJK SC"),
                      QStringLiteral("DejaVu Sans")});
    font.setPixelSize(13);
    return font;
}

// Mebibytes: whole ones, truncated, from 1 MB up ("1 MB" for 1.5 MiB); one
// decimal below that ("0.4 MB"), truncated but never "0.0 MB" for a file
// that is not empty.
inline QString fileSizeText(qint64 bytes)
{
    const double mebibytes = bytes / 1024.0 / 1024.0;
    if (bytes <= 0 || mebibytes >= 1.0)
        return QStringLiteral("%1 MB").arg(qint64(mebibytes), 0, 10, QLatin1Char(' '));
    const int tenths = std::max(1, int(mebibytes * 10.0));
    return QStringLiteral("0.%1 MB").arg(tenths);
}
