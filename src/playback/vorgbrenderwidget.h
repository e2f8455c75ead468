#ifndef VORGBRENDERWIDGET_H
#define VORGBRENDERWIDGET_H

#include <QImage>
#include <QMutex>
#include <QWidget>

// Paints an image stretched over the whole widget. The play widget keeps one
// hidden as its zoom frame: only its geometry is used there.
class VoRGBRenderWidget : public QWidget
{
    Q_OBJECT

public:
    explicit VoRGBRenderWidget(QWidget *parent = nullptr);
    ~VoRGBRenderWidget() override;

    void setImage(const QImage &image);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QMutex m_mutex;
    QImage m_image;
};

#endif // VORGBRENDERWIDGET_H
