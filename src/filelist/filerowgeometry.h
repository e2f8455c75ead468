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

// A clip below its trip's row is set in by this much.
constexpr int kChildIndent = 20;

inline QRect childNameRect(int top)
{
    return fileNameRect(top).adjusted(kChildIndent, 0, 0, 0);
}

// The fold mark of a trip's row, a chevron pointing right (folded) or down.
inline QRect foldMarkRect(int top)
{
    return QRect(10, top + (kFileRowHeight - 12) / 2, 12, 12);
}

// A press this far from the left of a trip's row folds or opens it.
inline bool onFoldMark(int x)
{
    return x < foldMarkRect(0).right() + 1 + 6;
}

// The start, length and distance of a trip's row; its clip count goes
// where a clip's size does.
inline QRect tripSummaryRect(int top)
{
    const int left = foldMarkRect(top).right() + 1 + 8;
    return QRect(left, top, fileNameRect(top).right() + 1 - left, kFileRowHeight);
}

// The channel marks of a moment's row, one small box each, ending just
// before the size; the name gives way to them.
constexpr int kChannelMarkSize = 16;
constexpr int kChannelMarkGap = 3;
inline QRect channelMarkRect(int top, int count, int i)
{
    const int right = fileSizeRect(top).left() - 6;
    const int left = right - count * kChannelMarkSize - (count - 1) * kChannelMarkGap;
    return QRect(left + i * (kChannelMarkSize + kChannelMarkGap), top + (kFileRowHeight - kChannelMarkSize) / 2,
                 kChannelMarkSize, kChannelMarkSize);
}

inline QRect beforeChannelMarks(const QRect &name, int count)
{
    if (count <= 0)
        return name;
    QRect shorter = name;
    shorter.setRight(std::min(name.right(), channelMarkRect(name.top(), count, 0).left() - 7));
    return shorter;
}

// The event mark before the text of a row, and where the text goes after it.
constexpr int kEventMarkSize = 8;
inline QRect eventMarkRect(const QRect &text)
{
    return QRect(text.left(), text.top() + (text.height() - kEventMarkSize) / 2, kEventMarkSize, kEventMarkSize);
}

inline QRect afterEventMark(const QRect &text)
{
    return text.adjusted(kEventMarkSize + 5, 0, 0, 0);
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
