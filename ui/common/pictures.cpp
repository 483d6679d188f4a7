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

QIcon ProgramIcon() {
    QPixmap pixmap = Transparent(32);
    QPainter painter(&pixmap);
    painter.setPen(QPen(QColor(0, 64, 0), 1));
    painter.setBrush(QColor(192, 255, 192));
    painter.drawRect(2, 2, 27, 27);
    painter.fillRect(3, 3, 26, 6, QColor(0, 128, 0));
    for (int y = 13; y < 29; y += 5) painter.drawLine(3, y, 28, y);
    painter.drawLine(15, 9, 15, 28);
    return QIcon(pixmap);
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
