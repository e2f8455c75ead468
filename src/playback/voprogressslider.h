#ifndef VOPROGRESSSLIDER_H
#define VOPROGRESSSLIDER_H

#include <QSlider>

#include <QList>

// A slider whose handle jumps to any pressed point, reported as a fraction
// of the slider's width for seeking. It can show small marks at points of
// the recording (G-sensor events), and a clip's in and out marks.
class VoProgressSlider : public QSlider
{
    Q_OBJECT

public:
    explicit VoProgressSlider(QWidget *parent = nullptr);
    ~VoProgressSlider() override;

    // Fractions of the recording, 0 to 1; an empty list shows no marks.
    void setMarks(const QList<double> &fractions);
    QList<double> marks() const { return m_marks; }
    // A clip's in and out marks as fractions of the recording; a negative
    // one is not shown.
    void setClipMarks(double in, double out);
    double clipIn() const { return m_clipIn; }
    double clipOut() const { return m_clipOut; }

signals:
    void posChangedSignal(double pos);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QList<double> m_marks;
    double m_clipIn = -1.0;
    double m_clipOut = -1.0;
};

#endif // VOPROGRESSSLIDER_H
