#include "ui/common/pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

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

// The icon, a small salary table (its narrow degree column on the right, as the list reads right
// to left), drawn as filled cells of a 16 grid: every size is a whole multiple of 16, so each
// edge falls on whole pixels and every size, and the scalable one, is the same picture.
constexpr int kIconGrid = 16;
static_assert(std::ranges::all_of(kIconSizes, [](int size) { return size % kIconGrid == 0; }));

struct IconPart {
    QRect cells;
    QColor colour;
};

const QColor kInk{0, 64, 0};
const QColor kPaper{192, 255, 192};
const QColor kHeaderInk{0, 128, 0};
const IconPart kIconParts[] = {
    {{1, 1, 14, 14}, kInk},                                 // the border
    {{2, 2, 12, 12}, kPaper}, {{2, 2, 12, 4}, kHeaderInk},  // the caption row
    {{2, 8, 12, 1}, kInk},                                  // the lines between the rows
    {{2, 11, 12, 1}, kInk},   {{9, 6, 1, 8}, kInk},         // the line between the columns
};

QPixmap IconPixmap(int size) {
    QPixmap pixmap = Transparent(size);
    QPainter painter(&pixmap);
    const int unit = size / kIconGrid;
    for (const IconPart& part : kIconParts) {
        painter.fillRect(QRect(part.cells.topLeft() * unit, part.cells.size() * unit), part.colour);
    }
    return pixmap;
}

}  // namespace

QIcon ProgramIcon(int largest) {
    QIcon icon;
    for (const int size : kIconSizes) {
        if (size <= largest) icon.addPixmap(IconPixmap(size));
    }
    return icon;
}

QPixmap ProgramIconPixmap(int size) { return IconPixmap(size); }

QString ProgramIconSvg() {
    QString svg = QStringLiteral(
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" "
                      "viewBox=\"0 0 %1 %1\" shape-rendering=\"crispEdges\">\n")
                      .arg(kIconGrid);
    for (const IconPart& part : kIconParts) {
        svg += QStringLiteral(" <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" fill=\"%5\"/>\n")
                   .arg(part.cells.x())
                   .arg(part.cells.y())
                   .arg(part.cells.width())
                   .arg(part.cells.height())
                   .arg(part.colour.name());
    }
    return svg + QStringLiteral("</svg>\n");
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
