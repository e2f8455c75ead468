#ifndef VOGPSMODEL_H
#define VOGPSMODEL_H

#include <QDateTime>
#include <QObject>
#include <QString>

// One GPS sample: a track cache line parsed, with its position converted for
// the Chinese map datums. Members are read directly by the telemetry update.
class VoGPSModel : public QObject
{
    Q_OBJECT

public:
    // line: one track cache line, NUL-terminated. Fields the line does not
    // reach keep their zero values (status NUL).
    explicit VoGPSModel(const char *line, QObject *parent = nullptr);

    float m_speedKnot = 0.0f;
    float m_speedKmh = 0.0f;
    float m_heading = 0.0f;
    // 20 + year, month, day, hour, minute, second; at most 19 characters.
    char m_timeText[20] = {};
    // m_timeText as the UTC time the recorder logs; invalid when it is none.
    QDateTime utcTime() const;
    // BD-09 inside the China region, the recorded position elsewhere.
    double m_bdLat = 0.0;
    double m_bdLng = 0.0;
    // As recorded (WGS-84), south and west negative.
    double m_wgsLat = 0.0;
    double m_wgsLng = 0.0;
    // 'A' valid fix, 'V' no fix.
    char m_status = '\0';
    // The status letter as written out; empty for a record without one.
    QString statusText() const { return m_status ? QString(QLatin1Char(m_status)) : QString(); }
    // Raw G-sensor counts, 256 per g.
    int m_gx = 0;
    int m_gy = 0;
    int m_gz = 0;
};

#endif
