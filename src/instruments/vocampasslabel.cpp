/*
 * Stores a heading and repaints the needle at it; the angle needs no limit, since full turns
 * repeat.
 */
#include "instruments/vocampasslabel.h"

#include "instruments/needlepainter.h"

VoCampassLabel::VoCampassLabel(QWidget *parent)
    : QLabel(parent)
{
}

void VoCampassLabel::setAngle(double degrees)
{
    m_angle = degrees;
    update();
}

void VoCampassLabel::paintEvent(QPaintEvent *)
{
    paintNeedle(this, QStringLiteral(":/images/images/icon_pointer.png"), m_angle, QPointF(0.0, 0.0));
}
