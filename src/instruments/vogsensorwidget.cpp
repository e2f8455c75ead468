/*
 * Keeps the model, the current sample and the axis switches, and assembles them into a new chart
 * state at each paint. Setting a model measures its samples once, and the paint then takes its
 * scale from that stored maximum. Samples are read from the model again when painting, so the
 * pointer must still be valid then.
 */
#include "instruments/vogsensorwidget.h"

#include "instruments/gsensorchart.h"
#include "instruments/instrumentslog.h"
#include "track/vofileinfomodel.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

VoGsensorWidget::VoGsensorWidget(QWidget *parent)
    : QWidget(parent)
{
}

void VoGsensorWidget::setModel(VoFileInfoModel *model)
{
    // Returns before any change, so the recording shown until now stays.
    if (model && !model->m_hasGsensor)
        return;
    m_model = model;
    // This only schedules a paint, so the maximum measured below is ready when it runs.
    update();
    if (!m_model)
        return;

    // Taken before the reset, since scaleTop() is computed from m_maxAbs.
    const float before = scaleTop();
    m_maxAbs = 0.0f;
    m_maxAbsY = 0.0f;
    m_maxAbsZ = 0.0f;
    const QVector<float> &x = m_model->gsensorXList();
    const QVector<float> &y = m_model->gsensorYList();
    const QVector<float> &z = m_model->gsensorZList();
    const int samples = std::min({x.size(), y.size(), z.size()});
    for (int i = 0; i < samples; ++i) {
        m_maxAbs = std::max(m_maxAbs, std::fabs(x.at(i)));
        m_maxAbsY = std::max(m_maxAbsY, std::fabs(y.at(i)));
        m_maxAbsZ = std::max(m_maxAbsZ, std::fabs(z.at(i)));
    }
    // Until here m_maxAbs covers X alone; merging the axes gives the three curves one common
    // scale.
    m_maxAbs = std::max({m_maxAbs, m_maxAbsY, m_maxAbsZ});

    qCDebug(lcInstruments) << "gps X" << x << "and max" << m_maxAbs;
    qCDebug(lcInstruments) << "gps Y" << y << "and max" << m_maxAbsY;
    qCDebug(lcInstruments) << "gps Z" << z << "and max" << m_maxAbsZ;
    // Compares rounded tops: going from a maximum of 1.2 to 1.9 keeps the top at 2 and emits
    // nothing.
    if (scaleTop() != before)
        emit scaleChanged(scaleTop());
}

float VoGsensorWidget::scaleTop() const
{
    return gsensorScaleTop(m_maxAbs);
}

void VoGsensorWidget::setCurrentIndex(int index)
{
    m_currentIndex = index;
    update();
}

void VoGsensorWidget::setShowX(bool show)
{
    m_showX = show;
    update();
}

void VoGsensorWidget::setShowY(bool show)
{
    m_showY = show;
    update();
}

void VoGsensorWidget::setShowZ(bool show)
{
    m_showZ = show;
    update();
}

void VoGsensorWidget::paintEvent(QPaintEvent *)
{
    GsensorChartState chart;
    chart.size = size();
    chart.hasModel = m_model != nullptr;
    if (m_model) {
        chart.x = m_model->gsensorXList();
        chart.y = m_model->gsensorYList();
        chart.z = m_model->gsensorZList();
    }
    chart.currentIndex = m_currentIndex;
    chart.showX = m_showX;
    chart.showY = m_showY;
    chart.showZ = m_showZ;
    // The rounded top, not the raw maximum, so the curves match the value sent with scaleChanged.
    chart.maxAbs = scaleTop();

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    paintGsensorChart(painter, chart, gsensorVisibleSegments(chart));
}
