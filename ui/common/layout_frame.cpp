#include "ui/common/layout_frame.h"

#include <QPainter>

namespace nuvaro {
namespace {

// The two greys of an etched line: the groove and the light below it.
const QColor kGroove{128, 128, 128};
const QColor kLight{255, 255, 255};
// The caption starts this far from the frame's edge and keeps this much room around it.
constexpr int kCaptionInset = 8;
constexpr int kCaptionRoom = 2;

// The pixels a one-pixel pen draws round a rectangle, its right and bottom edges one past
// them, filled as rows and columns: the raster engine strokes an outline pixel by pixel.
void DrawOutline(QPainter& painter, const QRect& box, const QColor& colour) {
    painter.fillRect(QRect(box.left(), box.top(), box.width() + 1, 1), colour);
    painter.fillRect(QRect(box.left(), box.bottom() + 1, box.width() + 1, 1), colour);
    painter.fillRect(QRect(box.left(), box.top(), 1, box.height() + 1), colour);
    painter.fillRect(QRect(box.right() + 1, box.top(), 1, box.height() + 1), colour);
}

}  // namespace

LayoutFrame::LayoutFrame(QWidget* parent) : QGroupBox(parent) {}

void LayoutFrame::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const QColor inside = palette().color(QPalette::Window);
    painter.fillRect(rect(), inside);
    // The top line runs through the middle of the caption, so the controls below it keep
    // clear of it.
    const QFontMetrics metrics(font());
    const int top = title().isEmpty() ? 0 : metrics.height() / 2;
    const QRect line(0, top, width() - 2, height() - top - 2);
    DrawOutline(painter, line, kGroove);
    DrawOutline(painter, line.translated(1, 1), kLight);
    if (title().isEmpty()) return;
    const int captionWidth = metrics.horizontalAdvance(title()) + 2 * kCaptionRoom;
    const int left = layoutDirection() == Qt::RightToLeft ? width() - kCaptionInset - captionWidth
                                                          : kCaptionInset;
    const QRect caption(left, 0, captionWidth, metrics.height());
    painter.fillRect(caption, inside);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(font());
    painter.drawText(caption, Qt::AlignCenter, title());
}

}  // namespace nuvaro
