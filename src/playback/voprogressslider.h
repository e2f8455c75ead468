#ifndef VOPROGRESSSLIDER_H
#define VOPROGRESSSLIDER_H

#include <QSlider>

// A slider whose handle jumps to any pressed point, reported as a fraction
// of the slider's width for seeking.
class VoProgressSlider : public QSlider
{
    Q_OBJECT

public:
    explicit VoProgressSlider(QWidget *parent = nullptr);
    ~VoProgressSlider() override;

signals:
    void posChangedSignal(double pos);

protected:
    void mousePressEvent(QMouseEvent *event) override;
};

#endif // VOPROGRESSSLIDER_H
