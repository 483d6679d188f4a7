#include "ui/common/link_label.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include "ui/common/pictures.h"
#include "ui/common/widget_look.h"

namespace nuvaro {

LinkLabel::LinkLabel(QWidget* parent) : QLabel(parent) {
    setMouseTracking(true);
    setCursor(PointingHandPointer());
    setFocusPolicy(Qt::StrongFocus);
}

void LinkLabel::mouseMoveEvent(QMouseEvent* event) {
    emit hovered();
    event->accept();  // not on to the area around, which would put the colour back
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        event->accept();
        emit clicked();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

void LinkLabel::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            event->accept();
            emit clicked();
            return;
        default:
            QLabel::keyPressEvent(event);
    }
}

void LinkLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (!hasFocus()) return;
    QStylePainter painter(this);
    QStyleOptionFocusRect frame;
    frame.initFrom(this);
    frame.backgroundColor = palette().color(backgroundRole());
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, frame);
}

LinkGroup::LinkGroup(QWidget* area, const Look& look, const QList<LinkLabel*>& links)
    : QObject(area), m_look(look), m_links(links) {
    area->setMouseTracking(true);
    area->installEventFilter(this);
    for (LinkLabel* link : m_links) {
        connect(link, &LinkLabel::hovered, this, [this, link] { Light(link); });
    }
}

bool LinkGroup::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove) Light(nullptr);
    return QObject::eventFilter(watched, event);
}

void LinkGroup::Light(const LinkLabel* lit) {
    for (LinkLabel* link : m_links) {
        const bool isLit = lit != nullptr && link == lit;
        SetColour(link, QPalette::WindowText, isLit ? m_look.hover : m_look.normal);
        if (m_look.underlineOnHover) SetUnderline(link, isLit);
    }
}

}  // namespace nuvaro
