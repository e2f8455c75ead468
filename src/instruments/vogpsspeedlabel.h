#pragma once

#include <QLabel>

// Speedometer needle: one unit of speed turns it one degree clockwise from
// the dial's zero mark. The dial ring is a separate label underneath.
class VoGPSSpeedLabel : public QLabel
{
    Q_OBJECT

public:
    // The printed scale: 0 to 240 over 240 degrees.
    static constexpr float kFullScale = 240.0f;

    explicit VoGPSSpeedLabel(QWidget *parent);

    // Angles past either end of the scale stop the needle there, so a speed
    // beyond it never reads as a low one.
    void setAngle(float degrees);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    float m_angle = 0.0f;
};
