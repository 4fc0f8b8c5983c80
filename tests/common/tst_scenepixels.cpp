#include "common/scenepixels.h"

#include <QPainter>
#include <QRadialGradient>
#include <QtTest>

namespace {

const QRgb desktop = qRgb(0x3f, 0x3f, 0x3f);

// Shaded balls over black, as the scene draws them: many colours, partly lit.
QImage balls(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    const QColor colours[] = { QColor(230, 120, 60), QColor(80, 160, 230), QColor(200, 200, 90) };
    for (int i = 0; i < 3; ++i) {
        const QPointF centre(size.width() * (0.25 + 0.25 * i), size.height() * 0.5);
        const qreal radius = size.height() * 0.3;
        QRadialGradient shading(centre, radius, centre - QPointF(radius / 3, radius / 3));
        shading.setColorAt(0, Qt::white);
        shading.setColorAt(0.5, colours[i]);
        shading.setColorAt(1, colours[i].darker(400));
        painter.setBrush(shading);
        painter.drawEllipse(centre, radius, radius);
    }
    return image;
}

} // namespace

class TestScenePixels : public QObject
{
    Q_OBJECT

private slots:
    void judgesPictures_data();
    void judgesPictures();
};

void TestScenePixels::judgesPictures_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<bool>("scene");

    const QSize size(640, 360);
    QTest::newRow("the scene") << balls(size) << true;
    QTest::newRow("a small preview") << balls(QSize(64, 48)) << true;

    QImage black(size, QImage::Format_RGB32);
    black.fill(Qt::black);
    QTest::newRow("black") << black << false;
    QImage flat(size, QImage::Format_RGB32);
    flat.fill(qRgb(90, 120, 200));
    QTest::newRow("one colour") << flat << false;
    QTest::newRow("nothing") << QImage() << false;

    // The desktop's own grey, met by chance in the shading: a few pixels.
    QImage scattered = balls(size);
    for (int i = 1; i <= 5; ++i)
        scattered.setPixel(100 * i, 30 + 50 * i, desktop);
    QTest::newRow("a few pixels of the desktop's grey inside") << scattered << true;

    // A window a column or a row short of its screen, or misplaced, leaves
    // the desktop along a whole edge.
    QImage column = balls(size);
    for (int y = 0; y < size.height(); ++y)
        column.setPixel(size.width() - 1, y, desktop);
    QTest::newRow("the desktop along the right edge") << column << false;
    QImage row = balls(size);
    for (int x = 0; x < size.width(); ++x)
        row.setPixel(x, 0, desktop);
    QTest::newRow("the desktop along the top edge") << row << false;
    QImage small = balls(QSize(64, 48));
    for (int x = 0; x < small.width(); ++x)
        small.setPixel(x, small.height() - 1, desktop);
    QTest::newRow("a small preview a row short") << small << false;
    // The grey met where a shaded ball, drawn small and scaled up in blocks,
    // touches an edge: a block of it, in a corner or along an edge.
    QImage touched = balls(size);
    QPainter(&touched).fillRect(QRect(446, 0, 2, 4), QColor(desktop));
    QPainter(&touched).fillRect(QRect(0, 0, 3, 3), QColor(desktop));
    QTest::newRow("the desktop's grey in blocks at the edges") << touched << true;

    // Half the screen still shows the desktop.
    QImage half = balls(size);
    QPainter(&half).fillRect(QRect(QPoint(100, 100), QSize(200, 150)), QColor(desktop));
    QTest::newRow("a block of the desktop inside") << half << false;
}

void TestScenePixels::judgesPictures()
{
    QFETCH(QImage, image);
    QFETCH(bool, scene);
    QString why;
    QVERIFY2(scenepixels::looksLikeScene(image, desktop, &why) == scene, qPrintable(why));
}

QTEST_GUILESS_MAIN(TestScenePixels)
#include "tst_scenepixels.moc"
