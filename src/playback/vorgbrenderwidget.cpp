/*
 * A bare QWidget that takes its parent and adds no behaviour.
 */
#include "playback/vorgbrenderwidget.h"

VoRGBRenderWidget::VoRGBRenderWidget(QWidget *parent)
    : QWidget(parent)
{
}
