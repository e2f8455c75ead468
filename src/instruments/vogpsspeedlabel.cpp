/*
 * Stores a needle angle held within the dial's scale and repaints the needle at it.
 */
#include "instruments/vogpsspeedlabel.h"

#include "instruments/needlepainter.h"

#include <algorithm>

VoGPSSpeedLabel::VoGPSSpeedLabel(QWidget *parent)
    : QLabel(parent)
{
}

void VoGPSSpeedLabel::setAngle(float degrees)
{
    // 300 becomes 240, and -5 becomes 0.
    m_angle = std::clamp(degrees, 0.0f, kFullScale);
    update();
}

void VoGPSSpeedLabel::paintEvent(QPaintEvent *)
{
    paintNeedle(this, QStringLiteral(":/images/images/icon_meter_pointer.png"), m_angle, QPointF(1.0, 1.0));
}
