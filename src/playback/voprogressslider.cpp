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
    qCDebug(lcPlayback) << "clicked pos" << pos;
    emit posChangedSignal(pos);
}

void VoProgressSlider::setMarks(const QList<double> &fractions)
{
    if (fractions == m_marks)
        return;
    m_marks = fractions;
    update();
}

void VoProgressSlider::setClipMarks(double in, double out)
{
    if (in == m_clipIn && out == m_clipOut)
        return;
    m_clipIn = in;
    m_clipOut = out;
    update();
}

void VoProgressSlider::paintEvent(QPaintEvent *event)
{
    QSlider::paintEvent(event);
    QPainter painter(this);
    // The window's blue, the band translucent so the played part shows through.
    const QColor blue(0x4a, 0x7f, 0xeb);
    if (m_clipIn >= 0.0 && m_clipOut >= 0.0)
        painter.fillRect(clipBandRect(m_clipIn, m_clipOut, size()), QColor(0x4a, 0x7f, 0xeb, 90));
    for (double mark : {m_clipIn, m_clipOut}) {
        if (mark >= 0.0)
            painter.fillRect(clipMarkRect(mark, size()), blue);
    }
    // Amber stands out from the blue played part and the grey rest.
    const QColor colour = isEnabled() ? QColor(0xf5, 0xa6, 0x23) : QColor(0xdb, 0xdb, 0xdb);
    for (double fraction : qAsConst(m_marks))
        painter.fillRect(progressMarkRect(fraction, size()), colour);
}
