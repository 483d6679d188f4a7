#include "ui/common/pick_list.h"

#include <QEvent>
#include <QLineEdit>

namespace nuvaro {
namespace {

// Turning the mouse wheel over a closed list would step through its items and report each
// as a pick; a pick comes from the list itself.
class IgnoreWheel final : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::Wheel; }
};

}  // namespace

void MakePickOnly(QComboBox* combo) {
    combo->installEventFilter(new IgnoreWheel(combo));
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
    // An editable combo box matches the typed text against its items when editing ends and
    // reports a match as a pick; typing must never do that.
    QObject::disconnect(combo->lineEdit(), &QLineEdit::editingFinished, combo, nullptr);
}

void ReplaceItemsKeepingText(QComboBox* combo, const QStringList& items) {
    const QString text = combo->currentText();
    combo->clear();
    combo->addItems(items);
    combo->setEditText(text);
}

QStringList NumberItems(int first, int last) {
    QStringList items;
    for (int number = first; number <= last; ++number) items << QString::number(number);
    return items;
}

}  // namespace nuvaro
