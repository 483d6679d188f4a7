#include "ui/common/pictures.h"

#include <QPainter>
#include <QPainterPath>

namespace nuvaro {
namespace {

QPixmap Transparent(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

}  // namespace

QPixmap ArrowPicture() {
    QPixmap pixmap = Transparent(32);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPolygonF arrow{{2, 11}, {17, 11}, {17, 3}, {30, 16}, {17, 29}, {17, 21}, {2, 21}};
    // A dark copy below and to the right gives the raised look.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(64, 64, 64));
    painter.drawPolygon(arrow.translated(1.5, 1.5));
    QLinearGradient face(0, 3, 0, 29);
    face.setColorAt(0, QColor(230, 230, 230));
    face.setColorAt(1, QColor(128, 128, 128));
    painter.setBrush(face);
    painter.setPen(QPen(QColor(96, 96, 96), 1));
    painter.drawPolygon(arrow);
    return pixmap;
}

namespace {

// The icon, a small salary table, on a grid of 32: one drawing for the window's icon, the
// desktop's pictures at every size and the scalable one.
constexpr QRect kTable{2, 2, 27, 27};
constexpr QRect kHeader{3, 3, 26, 6};
constexpr int kFirstRowLine = 13;
constexpr int kRowStep = 5;
constexpr int kColumnLine = 15;
const QColor kInk{0, 64, 0};
const QColor kPaper{192, 255, 192};
const QColor kHeaderInk{0, 128, 0};

QPixmap IconPixmap(int size) {
    QPixmap pixmap = Transparent(size);
    QPainter painter(&pixmap);
    painter.scale(size / 32.0, size / 32.0);
    painter.setPen(QPen(kInk, 1));
    painter.setBrush(kPaper);
    painter.drawRect(kTable);
    painter.fillRect(kHeader, kHeaderInk);
    for (int y = kFirstRowLine; y < kTable.bottom(); y += kRowStep) {
        painter.drawLine(kHeader.left(), y, kTable.right() - 1, y);
    }
    painter.drawLine(kColumnLine, kHeader.bottom() + 1, kColumnLine, kTable.bottom());
    return pixmap;
}

}  // namespace

QIcon ProgramIcon() {
    QIcon icon;
    for (const int size : kIconSizes) icon.addPixmap(IconPixmap(size));
    return icon;
}

QPixmap ProgramIconPixmap(int size) { return IconPixmap(size); }

QString ProgramIconSvg() {
    const auto colour = [](const QColor& c) { return c.name(); };
    QString lines;
    for (int y = kFirstRowLine; y < kTable.bottom(); y += kRowStep) {
        lines += QStringLiteral("  <line x1=\"%1.5\" y1=\"%2.5\" x2=\"%3.5\" y2=\"%2.5\"/>\n")
                     .arg(kHeader.left())
                     .arg(y)
                     .arg(kTable.right() - 1);
    }
    return QStringLiteral(
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\" "
               "viewBox=\"0 0 32 32\">\n"
               " <rect x=\"%1.5\" y=\"%2.5\" width=\"%3\" height=\"%4\" fill=\"%5\" "
               "stroke=\"%6\"/>\n"
               " <rect x=\"%7\" y=\"%8\" width=\"%9\" height=\"%10\" fill=\"%11\"/>\n"
               " <g stroke=\"%6\">\n%12"
               "  <line x1=\"%13.5\" y1=\"%14\" x2=\"%13.5\" y2=\"%15.5\"/>\n"
               " </g>\n"
               "</svg>\n")
        .arg(kTable.left())
        .arg(kTable.top())
        .arg(kTable.width())
        .arg(kTable.height())
        .arg(colour(kPaper), colour(kInk))
        .arg(kHeader.left())
        .arg(kHeader.top())
        .arg(kHeader.width())
        .arg(kHeader.height())
        .arg(colour(kHeaderInk), lines)
        .arg(kColumnLine)
        .arg(kHeader.bottom() + 1)
        .arg(kTable.bottom());
}

QCursor PointingHandPointer() {
    QPixmap pixmap = Transparent(32);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath hand;
    hand.addRoundedRect(QRectF(3, 0, 5, 14), 2.5, 2.5);  // the pointing finger
    hand.addRoundedRect(QRectF(8, 8, 4, 8), 2, 2);       // the folded fingers
    hand.addRoundedRect(QRectF(12, 9, 4, 8), 2, 2);
    hand.addRoundedRect(QRectF(16, 10, 4, 8), 2, 2);
    hand.addRoundedRect(QRectF(3, 12, 17, 12), 4, 4);    // the palm
    hand.addRoundedRect(QRectF(0, 12, 5, 8), 2.5, 2.5);  // the thumb
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    painter.drawPath(hand.simplified());
    return QCursor(pixmap, 5, 0);
}

}  // namespace nuvaro
