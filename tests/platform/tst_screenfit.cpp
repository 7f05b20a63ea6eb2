// A window's frame kept within the free area of its screen: moved as little
// as it takes, and a window larger than the area keeps its title bar there.
#include "ScreenFit.h"

#include <QTest>

class tst_screenfit : public QObject {
    Q_OBJECT
private slots:
    void keptWithin_data()
    {
        QTest::addColumn<QPoint>("topLeft");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("expected");
        // The area: x 10 to 809, y 30 to 629 (a panel above and to the
        // left); the frame: 4 at the sides and bottom, 28 on top, so a
        // window's frame is 8 wider and 32 taller than its inside.
        QTest::newRow("inside") << QPoint(100, 100) << QSize(400, 300) << QPoint(100, 100);
        QTest::newRow("just inside") << QPoint(402, 298) << QSize(400, 300) << QPoint(402, 298);
        // 810 - 408 = 402, 630 - 332 = 298.
        QTest::newRow("past the right") << QPoint(500, 100) << QSize(400, 300) << QPoint(402, 100);
        QTest::newRow("past the bottom") << QPoint(100, 400) << QSize(400, 300) << QPoint(100, 298);
        QTest::newRow("above and left") << QPoint(-50, 0) << QSize(400, 300) << QPoint(10, 30);
        QTest::newRow("as large as the area") << QPoint(300, 300) << QSize(792, 568) << QPoint(10, 30);
        QTest::newRow("larger than the area") << QPoint(300, 300) << QSize(900, 700) << QPoint(10, 30);
    }
    void keptWithin()
    {
        QFETCH(QPoint, topLeft);
        QFETCH(QSize, size);
        QFETCH(QPoint, expected);
        const QRect area(10, 30, 800, 600);
        const QMargins frame(4, 28, 4, 4);
        QCOMPARE(zp::ScreenFit::keptWithin(area, frame, topLeft, size), expected);
    }
};

QTEST_MAIN(tst_screenfit)
#include "tst_screenfit.moc"
