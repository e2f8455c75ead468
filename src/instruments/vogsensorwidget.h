#pragma once

#include <QWidget>

class VoFileInfoModel;

// Strip chart of the playing recording's three G-sensor axes, 4 pixels per
// sample, scrolled so that the marker of the current sample stays in view.
// Its scale follows the recording shown.
class VoGsensorWidget : public QWidget
{
    Q_OBJECT

public:
    explicit VoGsensorWidget(QWidget *parent);

    // Null clears the chart and keeps the scale. A model without G-sensor
    // data is ignored. The model is not owned and must outlive its use by
    // the chart.
    void setModel(VoFileInfoModel *model);
    // Top of the scale in g: the values at the top and bottom edges are
    // scaleTop() and -scaleTop(); 0 before any recording.
    float scaleTop() const;
    void setCurrentIndex(int index);
    void setShowX(bool show);
    void setShowY(bool show);
    void setShowZ(bool show);

signals:
    void scaleChanged(float top);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    VoFileInfoModel *m_model = nullptr;
    int m_currentIndex = 0;
    bool m_showX = true;
    bool m_showY = true;
    bool m_showZ = true;
    // Largest magnitudes of the recording shown, or of the last one after
    // the chart was cleared.
    float m_maxAbs = 0.0f;
    float m_maxAbsY = 0.0f;
    float m_maxAbsZ = 0.0f;
};
