#include "ui/common/focus_ring.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QPainter>

#include "ui/common/colour_contrast.h"

namespace nuvaro {
namespace {

constexpr int kGap = 1;    // between the control and the frame
constexpr int kWidth = 2;  // of the frame's line

// The two colours the frame is drawn in: one for light surroundings, one for dark.
const QColor kOnLight{0, 0, 128};
const QColor kOnDark{255, 255, 255};

// The frame's line inside its box.
QRegion Band(const QRect& box) {
    return QRegion(box).subtracted(QRegion(box.adjusted(kWidth, kWidth, -kWidth, -kWidth)));
}

}  // namespace

FocusRing::FocusRing(QWidget* window) : QWidget(window) {
    setObjectName(QStringLiteral("FocusRing"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    // The frame stays while the focus is in a drop-down list or a message box of the window,
    // and goes while no control has it, as when the program is left for another.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* /*old*/, QWidget* now) {
        if (!now) hide();
        if (now && now->window() == parentWidget()) Follow(now);
    });
}

void FocusRing::Follow(QWidget* focus) {
    // An editable pick list has the focus in its edit field; the frame goes round the list.
    if (auto* combo = qobject_cast<QComboBox*>(focus->parentWidget())) focus = combo;
    if (m_target) m_target->removeEventFilter(this);
    m_target = focus;
    m_target->installEventFilter(this);
    PlaceAroundTarget();
}

void FocusRing::PlaceAroundTarget() {
    hide();
    QWidget* window = parentWidget();
    const QWidget* focus = window->focusWidget();
    if (!m_target || !m_target->isVisible() ||
        (focus != m_target && !m_target->isAncestorOf(focus))) {
        return;
    }
    // Where the control reaches the window's edge, the line runs just inside the control
    // instead, where the window can still draw it.
    const int outset = kGap + kWidth;
    const QRect control(m_target->mapTo(window, QPoint(0, 0)), m_target->size());
    const QRect outside = control.adjusted(-outset, -outset, outset, outset);
    const QRect room = window->rect();
    QRect box;
    box.setLeft(outside.left() >= room.left() ? outside.left() : control.left() + kGap);
    box.setTop(outside.top() >= room.top() ? outside.top() : control.top() + kGap);
    box.setRight(outside.right() <= room.right() ? outside.right() : control.right() - kGap);
    box.setBottom(outside.bottom() <= room.bottom() ? outside.bottom() : control.bottom() - kGap);
    setGeometry(box);
    // Each pixel of the line takes the colour that stands out more from what lies under it, the
    // frame not yet drawn, so that it is seen over light and dark alike.
    const QImage behind = window->grab(box).toImage().scaled(box.size());
    m_line = QImage(box.size(), QImage::Format_ARGB32_Premultiplied);
    m_line.fill(Qt::transparent);
    for (const QRect& part : Band(QRect(QPoint(0, 0), box.size()))) {
        for (int y = part.top(); y <= part.bottom(); ++y) {
            for (int x = part.left(); x <= part.right(); ++x) {
                const QColor under = behind.pixelColor(x, y);
                m_line.setPixelColor(
                    x, y,
                    Contrast(kOnLight, under) >= Contrast(kOnDark, under) ? kOnLight : kOnDark);
            }
        }
    }
    raise();
    show();
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_target) {
        switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::Hide:
                PlaceAroundTarget();
                break;
            default:
                break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FocusRing::paintEvent(QPaintEvent* /*event*/) { QPainter(this).drawImage(0, 0, m_line); }

}  // namespace nuvaro
