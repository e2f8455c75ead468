#ifndef KDPLAYWIDGET_H
#define KDPLAYWIDGET_H

#include <QPoint>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include "playback/channelgeometry.h"
#include "playback/kdframesink.h"

#include <QVector>

class QLabel;
class QPushButton;
class VoOpenGLWidget;

namespace Ui {
class KdPlayWidget;
}

// The video area: hosts the renderers (the main channel's and one per other
// channel of the moment, picture in picture or side by side), zooms and pans
// the picture under the pointer, and forwards the user's full-screen, key
// and context-menu requests. A click on a small picture swaps it with the
// large one; a drag moves an inset to another corner.
class KdPlayWidget : public QWidget, public KdFrameSink
{
    Q_OBJECT

public:
    explicit KdPlayWidget(QWidget *parent = nullptr);
    ~KdPlayWidget() override;

    // Run on the decoder's thread; touch only the renderer.
    void *lockFrame(int width, int height, int bytes) override;
    void unlockFrame() override;
    // Where the pictures of the index-th other channel go (0 the first),
    // its renderer made on the first call.
    KdFrameSink *channelSink(int index);
    // How many other channels show beside the main one; the swaps stay while
    // the count does, for the next moment of a trip.
    void setChannelCount(int count);
    int channelCount() const { return m_shown - 1; }
    ChannelArrangement arrangement() const { return m_arrangement; }
    void setArrangement(const ChannelArrangement &arrangement);
    // The small picture at slot (1 the first) becomes the large one.
    void swapWithMain(int slot);
    // The picture of channel (0 the main one, 1 the first other) shows large.
    void showLarge(int channel);
    void setKeepVideoAspect(bool keep);
    bool keepVideoAspect() const;
    void startVideo();
    void stopVideo();
    // Shows a line over the top of the picture for a few seconds, below the
    // latest ones still showing.
    void showNotice(const QString &text);

    // Called directly by the main window's zoom buttons and keys. Not slots:
    // no child of the form carries these names, so connecting them by name
    // could only fail.
    void on_pushBtn_zoomMin_clicked();
    void on_pushBtn_zoomAdd_clicked();

signals:
    void showCustomMenuSignal(void *data);
    void enterFullscreenSignal();
    void playWidgetKeyEventSignal(int key);
    // A picture of a file is on screen (again at every later one).
    void pictureShown();
    // The user changed the view, the corner or the inset's size.
    void arrangementChanged();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    void on_KdPlayWidget_customContextMenuRequested(const QPoint &pos);

private:
    // One renderer and the zoom of its picture; frame is where the zoomed
    // picture lies in the renderer's own coordinates.
    struct Picture {
        VoOpenGLWidget *renderer = nullptr;
        int zoomLevel = 0;
        QRect frame;
    };

    void retranslate();
    void setFrameRect(int picture, const QRect &rect);
    void zoomIn(int picture);
    void zoomOut(int picture);
    void resetZoom(int picture);
    void showZoomLevel();
    // The picture shown at the slot under pos; -1 none.
    int pictureUnder(const QPoint &pos) const;
    void layoutPictures();
    void raiseOverlays();
    void placeNotice();
    void showOverSurface(QWidget *overlay);

    Ui::KdPlayWidget *ui;
    QVector<Picture> m_pictures;
    // Which picture shows at each slot: the first is the large one.
    QVector<int> m_order;
    int m_shown = 1;
    ChannelArrangement m_arrangement;
    QVector<QRect> m_slots;
    QPushButton *m_sideBySide;
    // The slot a left press began on, and whether it moves an inset.
    int m_pressSlot = -1;
    QPoint m_pressPos;
    bool m_movingInset = false;
    QPoint m_lastMousePos;
    int m_videoActive = 0;
    bool m_frameArrived = false;
    QLabel *m_notice;
    QStringList m_noticeLines;
    QTimer m_noticeTimer;
};

#endif // KDPLAYWIDGET_H
