#include "ui/common/pick_list.h"

#include <QBackingStore>
#include <QCompleter>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

namespace nuvaro {
namespace {

// Turning the mouse wheel over a closed list would step through its items and report each
// as a pick; a pick comes from the list itself. And while the list shows its prompt, no item
// is current for the user: the first Down picks the first item, Up picks nothing.
class PickKeys final : public QObject {
  public:
    explicit PickKeys(QComboBox* combo) : QObject(combo), m_combo(combo) {}
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Wheel) return true;
        if (event->type() != QEvent::KeyPress || !ShowsPrompt()) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & Qt::AltModifier) return false;  // Alt+Down opens the list
        if (key->key() == Qt::Key_Up) return true;
        if (key->key() != Qt::Key_Down || m_combo->count() == 0) return false;
        m_combo->setCurrentIndex(0);
        m_combo->setEditText(m_combo->itemText(0));
        emit m_combo->activated(0);
        return true;
    }

  private:
    bool ShowsPrompt() const {
        return m_combo->currentIndex() < 0 ||
               m_combo->currentText() != m_combo->itemText(m_combo->currentIndex());
    }
    QComboBox* m_combo;
};

// Handed to an edit field while its combo box takes it, so that the box makes no completer of
// its own, and taken back at once; one serves every box.
QCompleter* StandInCompleter() {
    static QPointer<QCompleter> completer;
    if (!completer) completer = new QCompleter(QCoreApplication::instance());
    return completer;
}

// Drawing into a part of a window's picture first waits until the display server has read
// what was last shown there, where the two share the picture (X11's shared memory). A pick list
// draws itself as its drop-down list opens; once that list is drawn, the wait is taken while the
// user reads it, so that the drawing of the pick starts at once.
class DrawnBeforePick final : public QObject {
  public:
    explicit DrawnBeforePick(QComboBox* combo) : QObject(combo), m_combo(combo) {}
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Show) m_waiting = true;
        if (event->type() == QEvent::Paint && m_waiting) {
            m_waiting = false;
            QTimer::singleShot(0, m_combo, [combo = m_combo] {
                QWidget* window = combo->window();
                QBackingStore* picture = window->backingStore();
                if (!picture) return;
                picture->beginPaint(QRect(combo->mapTo(window, QPoint()), combo->size()));
                picture->endPaint();
            });
        }
        return false;
    }

  private:
    QComboBox* m_combo;
    bool m_waiting = false;
};

// Tells of the item a drop-down list takes as the pick, before the list itself sees the key or
// the mouse let go that takes it: installed after the list's own watch, it is asked first.
class PickTaken final : public QObject {
  public:
    PickTaken(QAbstractItemView* dropDown, const std::function<void(int row)>& taken)
        : QObject(dropDown), m_dropDown(dropDown), m_taken(taken) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!TakesPick(watched, event)) return false;
        // The list takes a pick only while it is shown: the key that took one comes to it
        // again once it is closed.
        const QModelIndex current = m_dropDown->currentIndex();
        if (m_taken && m_dropDown->isVisible() && current.isValid() &&
            (current.flags() & Qt::ItemIsEnabled)) {
            m_taken(current.row());
        }
        return false;
    }

  private:
    // Whether the event is one that may take a pick; the list itself is asked nothing about
    // the others, which come while it goes too.
    bool TakesPick(QObject* watched, QEvent* event) const {
        switch (event->type()) {
            case QEvent::ShortcutOverride:
            case QEvent::KeyPress: {
                const int key = static_cast<QKeyEvent*>(event)->key();
                return key == Qt::Key_Return || key == Qt::Key_Enter;
            }
            case QEvent::MouseButtonRelease:
                return watched == m_dropDown->viewport() &&
                       m_dropDown->viewport()->rect().contains(
                           static_cast<QMouseEvent*>(event)->position().toPoint());
            default:
                return false;
        }
    }

    QAbstractItemView* m_dropDown;
    const std::function<void(int row)>& m_taken;
};

// Marks a pick list whose items stand at the right edge.
constexpr char kAlignRight[] = "nuvaroAlignRight";

}  // namespace

PickListBox::PickListBox(QWidget* parent) : QComboBox(parent) {
    auto* edit = new QLineEdit(this);
    edit->setCompleter(StandInCompleter());
    setLineEdit(edit);
    edit->setCompleter(nullptr);
}

void PickListBox::showPopup() {
    if (m_uniformItemSizes) static_cast<QListView*>(view())->setUniformItemSizes(true);
    if (!m_drawnBeforePick) {
        m_drawnBeforePick = true;
        view()->window()->installEventFilter(new DrawnBeforePick(this));
        auto* taken = new PickTaken(view(), m_pickTaken);
        view()->installEventFilter(taken);
        view()->viewport()->installEventFilter(taken);
    }
    QComboBox::showPopup();
}

void MakePickOnly(QComboBox* combo) {
    auto* keys = new PickKeys(combo);
    combo->installEventFilter(keys);
    combo->lineEdit()->installEventFilter(keys);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
    // An editable combo box matches the typed text against its items when editing ends and
    // reports a match as a pick; typing must never do that.
    QObject::disconnect(combo->lineEdit(), &QLineEdit::editingFinished, combo, nullptr);
}

void AlignNumbersRight(QComboBox* combo) {
    if (combo->layoutDirection() != Qt::RightToLeft) return;
    combo->lineEdit()->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    combo->setProperty(kAlignRight, true);
}

void ReplaceItemsKeepingText(QComboBox* combo, const QStringList& items) {
    const QString text = combo->currentText();
    combo->clear();
    combo->addItems(items);
    if (combo->property(kAlignRight).toBool()) {
        for (int i = 0; i < combo->count(); ++i) {
            combo->setItemData(
                i, QVariant::fromValue(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter),
                Qt::TextAlignmentRole);
        }
    }
    combo->setEditText(text);
}

QStringList NumberItems(int first, int last) {
    QStringList items;
    for (int number = first; number <= last; ++number) items << QString::number(number);
    return items;
}

}  // namespace nuvaro
