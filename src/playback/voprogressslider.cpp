#include "playback/voprogressslider.h"

#include "playback/playbacklog.h"
#include "playback/progressmarks.h"

#include <QMouseEvent>
#include <QPainter>

VoProgressSlider::VoProgressSlider(QWidget *parent)
    : QSlider(parent)
{
}

VoProgressSlider::~VoProgressSlider() = default;

void VoProgressSlider::mousePressEvent(QMouseEvent *event)
{
    // The base handler first, so a press on the handle still starts a drag.
    QSlider::mousePressEvent(event);
    // The whole widget width counts; the style's handle and groove margins do not.
    const double pos = double(event->x()) / double(width());
    setValue(int(minimum() + (maximum() - minimum()) * pos));
    qCWarning(lcPlayback) << "clicked pos" << pos;
    emit posChangedSignal(pos);
}

void VoProgressSlider::setMarks(const QList<double> &fractions)
{
    if (fractions == m_marks)
        return;
    m_marks = fractions;
    update();
}

void VoProgressSlider::paintEvent(QPaintEvent *event)
{
    QSlider::paintEvent(event);
    if (m_marks.isEmpty())
        return;
    QPainter painter(this);
    // Amber stands out from the blue played part and the grey rest.
    const QColor colour = isEnabled() ? QColor(0xf5, 0xa6, 0x23) : QColor(0xdb, 0xdb, 0xdb);
    for (double fraction : qAsConst(m_marks))
        painter.fillRect(progressMarkRect(fraction, size()), colour);
}
