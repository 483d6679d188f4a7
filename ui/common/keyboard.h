#pragma once

#include <QList>
#include <functional>
#include <initializer_list>

class QLabel;
class QRadioButton;
class QString;
class QWidget;

namespace nuvaro {

/// @brief Enter and Return press a window's focused push button, as Space does; outside a
/// dialog a push button would ignore them.
void PressButtonsOnEnter(QWidget* window);

/// @brief The Tab key stops at these controls in this order, and Shift+Tab goes back.
void SetTabChain(std::initializer_list<QWidget*> chain);

/// @brief A group of option buttons is one Tab stop, on the chosen one; the arrow keys move
/// within it.
void MakeOneTabStop(const QList<QRadioButton*>& group);

/// @brief A label whose text is copied by Ctrl+C: the selected part, or the whole text when
/// nothing is selected. The text goes to `copy`.
void CopyOnCtrlC(QLabel* label, std::function<void(const QString&)> copy);

/// @brief A selectable label the Tab key reaches (and that is read and selected by keyboard)
/// while `reachable`; otherwise it is selected by the mouse only.
void OfferToKeyboard(QLabel* label, bool reachable);

}  // namespace nuvaro
