#pragma once

#include <QDateTime>
#include <QList>
#include <QVector>
#include <QWidget>

#include "playback/tripbargeometry.h"

// The whole trip under the progress slider: its clips side by side, the
// part played blue. A press anywhere asks for the clip and time there; a
// drag on from it seeks within the clip pressed, and a release in another
// clip asks for that clip there. The tool tip tells the time of day there.
class VoTripBar : public QWidget
{
    Q_OBJECT

public:
    explicit VoTripBar(QWidget *parent = nullptr);

    // The lengths of the trip's clips in playing order, seconds.
    void setClips(const QList<double> &seconds);
    QList<double> clips() const { return m_seconds; }
    // When each clip began, in the time to show (invalid where unknown): the
    // tool tip gives the time of day under the pointer.
    void setClipStarts(const QList<QDateTime> &starts) { m_starts = starts; }
    // The point playing now.
    void setPosition(const TripBarPoint &point);
    double position() const { return m_fraction; }

    QSize sizeHint() const override;

signals:
    void seekRequested(int clip, double seconds);

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<double> m_seconds;
    QList<QDateTime> m_starts;
    QVector<QRect> m_segments;
    double m_fraction = 0.0;
    // The clip pressed while the button is held; -1 otherwise.
    int m_pressedClip = -1;
};
