/*
 * Places a render widget on a red parent and reads the parent's pixels, so untouched areas show
 * red and painted ones show the image. The grab is taken from the parent, since the widget alone
 * would not show what lies behind it. One test leaves the image unset, and the other sets a tiny
 * two-colour image before the grab.
 */
#include "playback/vorgbrenderwidget.h"

#include <QtTest>

class TestVoRGBRenderWidget : public QObject
{
    Q_OBJECT

private slots:
    void nullImagePaintsNothing();
    void imageIsStretchedOverTheWidget();
};

namespace {

// A red backdrop shows wherever the render widget paints nothing.
struct Backdrop {
    QWidget parent;
    // Owned by parent, which deletes it.
    VoRGBRenderWidget *render;

    Backdrop()
    {
        parent.resize(60, 40);
        parent.setAutoFillBackground(true);
        QPalette palette = parent.palette();
        palette.setColor(QPalette::Window, Qt::red);
        parent.setPalette(palette);
        render = new VoRGBRenderWidget(&parent);
        render->setGeometry(10, 10, 40, 20);
    }
};

} // namespace

void TestVoRGBRenderWidget::nullImagePaintsNothing()
{
    Backdrop backdrop;
    const QImage shot = backdrop.parent.grab().toImage();
    // First, middle and last pixel of the widget, which spans x 10 to 49 and y 10 to 29.
    for (const QPoint &p : {QPoint(10, 10), QPoint(30, 20), QPoint(49, 29)})
        QCOMPARE(QColor(shot.pixel(p)), QColor(Qt::red));
}

void TestVoRGBRenderWidget::imageIsStretchedOverTheWidget()
{
    Backdrop backdrop;
    QImage image(2, 1, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(0, 0, 255));
    image.setPixel(1, 0, qRgb(0, 255, 0));
    backdrop.render->setImage(image);

    const QImage shot = backdrop.parent.grab().toImage();
    // Stretched without keeping the aspect: each source pixel becomes 20 x 20.
    QCOMPARE(QColor(shot.pixel(10, 10)), QColor(Qt::blue));
    QCOMPARE(QColor(shot.pixel(29, 29)), QColor(Qt::blue));
    QCOMPARE(QColor(shot.pixel(30, 10)), QColor(Qt::green));
    QCOMPARE(QColor(shot.pixel(49, 29)), QColor(Qt::green));
    // One pixel beyond two opposite corners, where the image must not spill over.
    QCOMPARE(QColor(shot.pixel(9, 9)), QColor(Qt::red));
    QCOMPARE(QColor(shot.pixel(50, 30)), QColor(Qt::red));
}

QTEST_MAIN(TestVoRGBRenderWidget)
#include "tst_vorgbrenderwidget.moc"
