#ifndef VOPROGRESSSLIDER_H
#define VOPROGRESSSLIDER_H

#include <QSlider>

#include <QList>

// A slider whose handle jumps to any pressed point, reported as a fraction
// of the slider's width for seeking. It can show small marks at points of
// the recording (G-sensor events).
class VoProgressSlider : public QSlider
{
    Q_OBJECT

public:
    explicit VoProgressSlider(QWidget *parent = nullptr);
    ~VoProgressSlider() override;

    // Fractions of the recording, 0 to 1; an empty list shows no marks.
    void setMarks(const QList<double> &fractions);
    QList<double> marks() const { return m_marks; }

signals:
    void posChangedSignal(double pos);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QList<double> m_marks;
};

#endif // VOPROGRESSSLIDER_H
