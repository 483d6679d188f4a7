/*
 * Prepares the widgets of a finished window for use without a mouse. Focus policies, tab order and
 * auto-default flags are set once on the widgets handed in. Two jobs stay alive after the call: a
 * filter on a label that answers the copy key, and connections that move a radio group's Tab stop
 * with its choice.
 */
#include "ui/common/keyboard.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace nuvaro {
namespace {

class CopyKey final : public QObject {
  public:
    // The label is the filter's parent, so both go together and m_label stays valid here.
    CopyKey(QLabel* label, std::function<void(const QString&)> copy)
        : QObject(label), m_label(label), m_copy(std::move(copy)) {}
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() != QEvent::KeyPress ||
            !static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
            return false;
        }
        m_copy(m_label->hasSelectedText() ? m_label->selectedText() : m_label->text());
        // True keeps the label from handling the same key press after the copy.
        return true;
    }

  private:
    QLabel* m_label;
    std::function<void(const QString&)> m_copy;
};

}  // namespace

void PressButtonsOnEnter(QWidget* window) {
    // Only buttons that exist at this moment are found.
    for (QPushButton* button : window->findChildren<QPushButton*>()) button->setAutoDefault(true);
}

void SetTabChain(std::initializer_list<QWidget*> chain) {
    QWidget* previous = nullptr;
    for (QWidget* control : chain) {
        if (previous) QWidget::setTabOrder(previous, control);
        previous = control;
    }
}

void MakeOneTabStop(const QList<QRadioButton*>& group) {
    // The list is captured by value because the lambda runs long after this function returns.
    const auto follow = [group] {
        for (QRadioButton* button : group) {
            button->setFocusPolicy(button->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
        }
    };
    for (QRadioButton* button : group)
        QObject::connect(button, &QRadioButton::toggled, button, follow);
    // No signal tells of a choice made before the connections, so the first pass is run by hand.
    follow();
}

void CopyOnCtrlC(QLabel* label, std::function<void(const QString&)> copy) {
    label->installEventFilter(new CopyKey(label, std::move(copy)));
}

void OfferToKeyboard(QLabel* label, bool reachable) {
    // Setting the flags also sets a focus policy, so the policy must come after them.
    label->setTextInteractionFlags(reachable
                                       ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
                                       : Qt::TextSelectableByMouse);
    // A selectable label takes only a click's focus of itself.
    label->setFocusPolicy(reachable ? Qt::StrongFocus : Qt::ClickFocus);
}

}  // namespace nuvaro
