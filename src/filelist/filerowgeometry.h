#pragma once

#include <QRect>
#include <QSize>
#include <QString>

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

// Whole mebibytes, truncated: "1 MB" for 1.5 MiB, "0 MB" below 1 MiB.
inline QString fileSizeText(qint64 bytes)
{
    return QStringLiteral("%1 MB").arg(int(bytes / 1024.0 / 1024.0), 0, 10, QLatin1Char(' '));
}
