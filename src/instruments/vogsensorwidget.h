#pragma once

#include <QWidget>

class VoFileInfoModel;

// Strip chart of the playing recording's three G-sensor axes, 4 pixels per
// sample, scrolled so that the marker of the current sample stays in view.
class VoGsensorWidget : public QWidget
{
    Q_OBJECT

public:
    explicit VoGsensorWidget(QWidget *parent);

    // Null clears the chart. A model without G-sensor data is ignored. The
    // model is not owned and must outlive its use by the chart.
    void setModel(VoFileInfoModel *model);
    void setCurrentIndex(int index);
    void setShowX(bool show);
    void setShowY(bool show);
    void setShowZ(bool show);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    VoFileInfoModel *m_model = nullptr;
    int m_currentIndex = 0;
    bool m_showX = true;
    bool m_showY = true;
    bool m_showZ = true;
    // Never reset: the scale keeps the largest magnitude of every recording
    // shown so far.
    float m_maxAbs = 0.0f;
    float m_maxAbsY = 0.0f;
    float m_maxAbsZ = 0.0f;
};
