#pragma once

#include <QList>
#include <QVector>
#include <QWidget>

#include "playback/tripbargeometry.h"

// The whole trip under the progress slider: its clips side by side, the
// part played blue. A press anywhere asks for the clip and time there.
class VoTripBar : public QWidget
{
    Q_OBJECT

public:
    explicit VoTripBar(QWidget *parent = nullptr);

    // The lengths of the trip's clips in playing order, seconds.
    void setClips(const QList<double> &seconds);
    QList<double> clips() const { return m_seconds; }
    // The point playing now.
    void setPosition(const TripBarPoint &point);
    double position() const { return m_fraction; }

    QSize sizeHint() const override;

signals:
    void seekRequested(int clip, double seconds);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<double> m_seconds;
    QVector<QRect> m_segments;
    double m_fraction = 0.0;
};
