#include "ui/common/option_marks.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QRadioButton>
#include <QStyleOption>
#include <algorithm>

namespace nuvaro {
namespace {

class OptionMarkStyle final : public QProxyStyle {
  public:
    // The application's own style draws the rest, as it does for the window's other controls.
    OptionMarkStyle() : QProxyStyle(QApplication::style()->name()) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element != PE_IndicatorRadioButton) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        // The caption's colour stands out from the frame as text must, by 4.5:1.
        const QColor ink = option->palette.color(QPalette::WindowText);
        const QRectF place(option->rect);
        const qreal side = std::min(place.width(), place.height());
        const qreal line = std::max(2.0, side / 7);
        QRectF ring(0, 0, side - line, side - line);
        ring.moveCenter(place.center());
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(ink, line));
        painter->setBrush(Qt::NoBrush);
        painter->drawEllipse(ring);
        if (option->state & State_On) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(ink);
            const qreal dot = side / 2 - line * 1.5;
            painter->drawEllipse(place.center(), dot, dot);
        }
        painter->restore();
    }
};

}  // namespace

void DrawOptionMarksLikeCaptions(QWidget* window) {
    // One style for the program's life, made once the application has its own.
    static QPointer<QStyle> style;
    if (!style) {
        style = new OptionMarkStyle;
        style->setParent(QCoreApplication::instance());
    }
    for (auto* option : window->findChildren<QRadioButton*>()) option->setStyle(style);
}

}  // namespace nuvaro
