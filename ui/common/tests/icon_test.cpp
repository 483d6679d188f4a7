#include <QImage>
#include <QPixmap>
#include <QSet>
#include <QTest>

#include "ui/common/pictures.h"

using namespace nuvaro;

class IconTest : public QObject {
    Q_OBJECT

  private slots:
    // The smallest size holds only whole colours: no half-tone edge, no line blurred across
    // a pixel.
    void theSmallestSizeIsDrawnOnWholePixels() {
        const QImage smallest = ProgramIconPixmap(kIconSizes[0]).toImage();
        QSet<QRgb> colours;
        for (int y = 0; y < smallest.height(); ++y) {
            for (int x = 0; x < smallest.width(); ++x) colours.insert(smallest.pixel(x, y));
        }
        for (const QRgb colour : colours) {
            QVERIFY2(qAlpha(colour) == 0 || qAlpha(colour) == 255,
                     qPrintable(QString::number(colour, 16)));
        }
        QCOMPARE(colours.size(), 4);  // transparent, the ink, the paper and the caption row
    }

    // Every larger size is the smallest one with each pixel made a square of whole pixels.
    void everySizeIsTheSamePicture() {
        const QImage smallest = ProgramIconPixmap(kIconSizes[0]).toImage();
        for (const int size : kIconSizes) {
            const QImage expected =
                smallest.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
            QCOMPARE(ProgramIconPixmap(size).toImage().convertToFormat(expected.format()),
                     expected);
        }
    }
};

QTEST_MAIN(IconTest)
#include "icon_test.moc"
