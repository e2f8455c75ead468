/*
 * Draws a trip as a strip of clips and turns pointer positions into seek requests. Clip lengths
 * and widget size give the cached segments, while m_fraction alone decides how much of them is
 * blue. It is moved by setPosition during playback and by the mouse handlers during a drag;
 * m_pressedClip, set by a press and cleared by the release, decides which of the two has the say.
 */
#include "playback/votripbar.h"

#include "playback/playbacklog.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

VoTripBar::VoTripBar(QWidget *parent)
    : QWidget(parent)
{
    setToolTip(tr("整个行程：点击跳到该处"));
    setCursor(Qt::PointingHandCursor);
}

void VoTripBar::setClips(const QList<double> &seconds)
{
    if (seconds == m_seconds)
        return;
    // m_fraction is left as it was, so the mark fits the new lengths only after the next
    // setPosition.
    m_seconds = seconds;
    m_segments = tripBarSegments(m_seconds, size());
    update();
}

void VoTripBar::setPosition(const TripBarPoint &point)
{
    // While dragged, the mark stays under the pointer.
    if (m_pressedClip >= 0)
        return;
    const double before = m_fraction;
    // At a width of 200, going from 0.501 to 0.504 stays at pixel 100 and paints nothing; 0.505
    // reaches pixel 101 and does.
    m_fraction = tripBarFraction(point, m_seconds);
    // Repainted only when the played part moves by a pixel or more.
    if (int(before * width()) != int(m_fraction * width()))
        update();
}

QSize VoTripBar::sizeHint() const
{
    // Ten pixels high for a strip of four, which leaves room above and below it to hit with the
    // pointer.
    return QSize(200, kTripBarHeight + 6);
}

bool VoTripBar::event(QEvent *event)
{
    if (event->type() != QEvent::ToolTip || width() <= 0)
        return QWidget::event(event);
    const auto *help = static_cast<QHelpEvent *>(event);
    const TripBarPoint point = tripBarPointAt(double(help->x()) / double(width()), m_seconds);
    // value() gives an invalid time for clip -1 or a clip without a start, and the tip then shows
    // its plain text only.
    const QDateTime start = m_starts.value(point.clip);
    QString text = toolTip();
    if (start.isValid())
        text = start.addMSecs(qint64(point.seconds * 1000.0)).toString(QStringLiteral("HH:mm:ss")) + QLatin1Char('\n')
            + text;
    QToolTip::showText(help->globalPos(), text, this);
    return true;
}

void VoTripBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || width() <= 0)
        return;
    const TripBarPoint point = tripBarPointAt(double(event->x()) / double(width()), m_seconds);
    qCDebug(lcPlayback) << "trip bar pressed at clip" << point.clip << point.seconds;
    if (point.clip < 0)
        return;
    // From here until the release, setPosition is ignored.
    m_pressedClip = point.clip;
    m_fraction = qBound(0.0, double(event->x()) / double(width()), 1.0);
    update();
    emit seekRequested(point.clip, point.seconds);
}

// Seeking inside the clip that plays is cheap; opening another clip at
// every move is not, so that waits for the release.
void VoTripBar::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressedClip < 0 || !(event->buttons() & Qt::LeftButton) || width() <= 0)
        return;
    // Qt keeps sending moves to the pressed widget when the pointer leaves it, so x can be
    // negative or beyond the width.
    const double fraction = qBound(0.0, double(event->x()) / double(width()), 1.0);
    const TripBarPoint point = tripBarPointAt(fraction, m_seconds);
    if (int(m_fraction * width()) != int(fraction * width())) {
        m_fraction = fraction;
        update();
    }
    if (point.clip == m_pressedClip)
        emit seekRequested(point.clip, point.seconds);
}

void VoTripBar::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_pressedClip < 0)
        return;
    const int pressed = m_pressedClip;
    // Cleared before the signal goes out, so that a setPosition made in answer to it moves the
    // mark again.
    m_pressedClip = -1;
    if (width() <= 0)
        return;
    const TripBarPoint point = tripBarPointAt(double(event->x()) / double(width()), m_seconds);
    // A release in the pressed clip asks for nothing: the press and the moves inside that clip
    // have already done so.
    if (point.clip >= 0 && point.clip != pressed)
        emit seekRequested(point.clip, point.seconds);
}

void VoTripBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The segments are in pixels of the widget, so a new size makes the cached ones stale.
    m_segments = tripBarSegments(m_seconds, size());
}

void VoTripBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int played = int(m_fraction * width());
    // The slider's blue and grey.
    for (const QRect &segment : qAsConst(m_segments)) {
        painter.fillRect(segment, QColor(0xbb, 0xbb, 0xbb));
        // With 50 pixels played, a segment over columns 40 to 79 turns blue in 40 to 49; one
        // wholly to the right has an empty intersection and stays grey.
        painter.fillRect(segment.intersected(QRect(0, 0, played, height())), QColor(0x4a, 0x7f, 0xeb));
    }
}
