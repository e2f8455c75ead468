#ifndef VORGBRENDERWIDGET_H
#define VORGBRENDERWIDGET_H

#include <QWidget>

// The play widget's zoom frame: kept hidden, only its geometry is used, so
// it paints nothing.
class VoRGBRenderWidget : public QWidget
{
    Q_OBJECT

public:
    explicit VoRGBRenderWidget(QWidget *parent = nullptr);
};

#endif // VORGBRENDERWIDGET_H
