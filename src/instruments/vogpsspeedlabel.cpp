#include "instruments/vogpsspeedlabel.h"

#include "instruments/needlepainter.h"

VoGPSSpeedLabel::VoGPSSpeedLabel(QWidget *parent)
    : QLabel(parent)
{
}

void VoGPSSpeedLabel::setAngle(float degrees)
{
    m_angle = degrees;
    update();
}

void VoGPSSpeedLabel::paintEvent(QPaintEvent *)
{
    paintNeedle(this, QStringLiteral(":/images/images/icon_meter_pointer.png"), m_angle, QPointF(1.0, 1.0));
}
