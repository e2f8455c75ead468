#include "playback/vorgbrenderwidget.h"

#include <QMutexLocker>
#include <QPainter>

VoRGBRenderWidget::VoRGBRenderWidget(QWidget *parent)
    : QWidget(parent)
{
}

VoRGBRenderWidget::~VoRGBRenderWidget() = default;

void VoRGBRenderWidget::setImage(const QImage &image)
{
    {
        QMutexLocker locker(&m_mutex);
        m_image = image;
    }
    update();
}

void VoRGBRenderWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QMutexLocker locker(&m_mutex);
    if (!m_image.isNull())
        painter.drawImage(QRect(0, 0, width(), height()), m_image);
}
