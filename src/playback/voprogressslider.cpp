#include "playback/voprogressslider.h"

#include "playback/playbacklog.h"

#include <QMouseEvent>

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
