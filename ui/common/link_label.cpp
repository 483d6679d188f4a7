#include "ui/common/link_label.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>

#include "ui/common/pictures.h"
#include "ui/common/widget_look.h"

namespace nuvaro {
namespace {

// A screen reader meets a link label as a link with its words as its name, which it can press.
class AccessibleLink final : public QAccessibleWidget {
  public:
    explicit AccessibleLink(LinkLabel* link) : QAccessibleWidget(link, QAccessible::Link) {}
    QString text(QAccessible::Text kind) const override {
        QString text = QAccessibleWidget::text(kind);
        if (kind == QAccessible::Name && text.isEmpty()) {
            return static_cast<const LinkLabel*>(widget())->text().trimmed();
        }
        return text;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        if (action == pressAction()) static_cast<LinkLabel*>(widget())->Activate();
    }
};

QAccessibleInterface* AccessibleLinks(const QString& className, QObject* object) {
    if (className == QLatin1String(LinkLabel::staticMetaObject.className())) {
        return new AccessibleLink(static_cast<LinkLabel*>(object));
    }
    return nullptr;
}

}  // namespace

LinkLabel::LinkLabel(QWidget* parent) : QLabel(parent) {
    static const bool accessible = (QAccessible::installFactory(AccessibleLinks), true);
    static_cast<void>(accessible);
    setMouseTracking(true);
}

bool LinkLabel::event(QEvent* event) {
    // A label that takes the focus lays its text out in a text document of its own, made as
    // its text is set or it is polished. Taking the focus once polished, the link draws as a
    // plain label does, the very same pixels, without that document until it has the focus.
    const bool handled = QLabel::event(event);
    if (event->type() == QEvent::Polish) setFocusPolicy(Qt::StrongFocus);
    return handled;
}

void LinkLabel::enterEvent(QEnterEvent* event) {
    // The hand is drawn when the pointer first comes over the link, not for every link built;
    // it takes the place of the system's hand the layouts name.
    if (cursor().shape() != Qt::BitmapCursor) setCursor(PointingHandPointer());
    QLabel::enterEvent(event);
}

void LinkLabel::Activate() { emit clicked(); }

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

LinkGroup::LinkGroup(QWidget* area, const Look& look, const QList<LinkLabel*>& links)
    : QObject(area), m_look(look), m_links(links) {
    area->setMouseTracking(true);
    area->installEventFilter(this);
    for (LinkLabel* link : m_links) {
        connect(link, &LinkLabel::hovered, this, [this, link] {
            if (m_look.litInTurn) PutAllBack();
            Light(link, true);
        });
    }
}

bool LinkGroup::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove) PutAllBack();
    return QObject::eventFilter(watched, event);
}

void LinkGroup::Light(LinkLabel* link, bool lit) {
    SetColour(link, QPalette::WindowText, lit ? m_look.hover : m_look.normal);
    if (m_look.underlineOnHover) SetUnderline(link, lit);
}

void LinkGroup::PutAllBack() {
    for (LinkLabel* link : m_links) Light(link, false);
}

}  // namespace nuvaro
