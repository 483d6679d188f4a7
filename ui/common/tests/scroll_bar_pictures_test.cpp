#include "ui/common/scroll_bar_pictures.h"

#include <QApplication>
#include <QImage>
#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QStringListModel>
#include <QTest>
#include <functional>

using namespace nuvaro;

namespace {

// The window drawn whole on a picture of the screen's format, as its paint draws it.
QImage Drawn(QWidget& window, QImage::Format format) {
    QImage image(window.size(), format);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    window.render(&painter);
    return image;
}

}  // namespace

class ScrollBarPicturesTest : public QObject {
    Q_OBJECT

  private slots:
    // A scroll bar drawn from its picture is, pixel for pixel, the one the style draws, in
    // every look it takes one after the other: a look kept from before never stands for
    // another.
    void aScrollBarFromItsPictureIsTheStylesDrawing() {
        if (QApplication::style()->name() != QLatin1String("fusion")) {
            QSKIP("scroll bars are drawn from pictures under the Fusion style alone");
        }
        QListView list;
        QStringList rows;
        for (int row = 0; row < 200; ++row) rows << QString(60, QChar(u'0' + row % 10));
        QStringListModel model(rows);
        list.setModel(&model);
        list.resize(260, 180);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QVERIFY(list.horizontalScrollBar()->isVisible());
        QVERIFY(list.verticalScrollBar()->isVisible());
        QPalette dark = list.palette();
        dark.setColor(QPalette::Base, QColor(30, 30, 30));
        dark.setColor(QPalette::Window, QColor(50, 50, 50));
        dark.setColor(QPalette::Button, QColor(60, 60, 60));
        dark.setColor(QPalette::WindowText, Qt::white);
        const std::pair<const char*, std::function<void()>> looks[] = {
            {"at the start", [] {}},
            {"scrolled down", [&] { list.verticalScrollBar()->setValue(90); }},
            {"scrolled to the end", [&] { list.verticalScrollBar()->setValue(1000); }},
            {"scrolled sideways", [&] { list.horizontalScrollBar()->setValue(40); }},
            {"fewer rows", [&] { model.setStringList(rows.mid(0, 40)); }},
            {"right to left", [&] { list.setLayoutDirection(Qt::RightToLeft); }},
            {"disabled", [&] { list.setEnabled(false); }},
            {"enabled again", [&] { list.setEnabled(true); }},
            {"on a dark desktop", [&] { list.setPalette(dark); }},
            {"on a light desktop again", [&] { list.setPalette(QPalette()); }},
            {"in a palette of their own",
             [&] {
                 for (QScrollBar* bar : {list.horizontalScrollBar(), list.verticalScrollBar()}) {
                     bar->setPalette(dark);
                 }
             }},
            // The style draws a scroll bar darker over a dark list, whatever its own palette.
            {"over a dark list", [&] { list.setPalette(dark); }},
            {"at the start again", [&] { list.verticalScrollBar()->setValue(0); }},
        };
        for (const auto& [name, change] : looks) {
            change();
            QCoreApplication::processEvents();
            for (const QImage::Format format :
                 {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
                list.horizontalScrollBar()->setStyle(nullptr);
                list.verticalScrollBar()->setStyle(nullptr);
                const QImage expected = Drawn(list, format);
                DrawScrollBarsFromPictures(&list);
                // The first drawing makes the pictures, the second copies them.
                QVERIFY2(Drawn(list, format) == expected, name);
                QVERIFY2(Drawn(list, format) == expected, name);
            }
        }
    }
};

QTEST_MAIN(ScrollBarPicturesTest)
#include "scroll_bar_pictures_test.moc"
