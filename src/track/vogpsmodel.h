#ifndef VOGPSMODEL_H
#define VOGPSMODEL_H

#include <QDateTime>
#include <QString>
#include <QtGlobal>

// One GPS sample: a track cache line parsed. A plain value: a recording's
// samples lie side by side in one array of its file model, so each field
// is kept no wider than its source and what follows from the fields (the
// BD-09 position, km/h) is computed when asked.
class VoGPSModel
{
public:
    VoGPSModel() = default;
    // line: one track cache line, NUL-terminated. Fields the line does not
    // reach keep their zero values (status NUL).
    explicit VoGPSModel(const char *line);

    // As recorded (WGS-84), south and west negative.
    double wgsLat() const { return m_wgsLat; }
    double wgsLng() const { return m_wgsLng; }
    struct Position {
        double lat = 0.0;
        double lng = 0.0;
    };
    // BD-09 inside the China region, the recorded position elsewhere.
    Position bdPosition() const;
    float speedKmh() const;
    // m_timeText as the UTC time the recorder logs; invalid when it is none.
    QDateTime utcTime() const;
    // The status letter as written out; empty for a record without one.
    QString statusText() const { return m_status ? QString(QLatin1Char(m_status)) : QString(); }

    float m_speedKnot = 0.0f;
    float m_heading = 0.0f;
    // Raw G-sensor counts, 256 per g; the cache reader keeps them within 64 g.
    qint16 m_gx = 0;
    qint16 m_gy = 0;
    qint16 m_gz = 0;
    // 'A' valid fix, 'V' no fix.
    char m_status = '\0';
    // 20 + year, month, day, hour, minute, second; at most 19 characters.
    char m_timeText[20] = {};

private:
    // The recorder's ddmm.mmmm is single precision, and so is every degree
    // value made from it: a float holds the position exactly.
    float m_wgsLat = 0.0f;
    float m_wgsLng = 0.0f;
};

#endif
