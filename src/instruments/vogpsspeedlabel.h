#pragma once

#include <QLabel>

// Speedometer needle: one unit of speed turns it one degree clockwise from
// the dial's zero mark. The dial ring is a separate label underneath.
class VoGPSSpeedLabel : public QLabel
{
    Q_OBJECT

public:
    explicit VoGPSSpeedLabel(QWidget *parent);

    void setAngle(float degrees);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    float m_angle = 0.0f;
};
