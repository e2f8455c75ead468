#pragma once

#include <QLabel>

// Compass needle: the heading in degrees, clockwise from north (up). The
// compass rose comes from the label's own style sheet image and is drawn
// beneath the needle as the label's styled background.
class VoCampassLabel : public QLabel
{
    Q_OBJECT

public:
    explicit VoCampassLabel(QWidget *parent);

    void setAngle(double degrees);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_angle = 0.0;
};
