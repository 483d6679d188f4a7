#pragma once

#include <QComboBox>
#include <QStringList>
#include <functional>

namespace nuvaro {

/// @brief The combo box the windows' layouts place as a pick list, editable as the layout marks
/// it. It builds its drop-down list only when that is first opened, and its edit field comes
/// without the completer an editable combo box would make, which a pick list (MakePickOnly)
/// drops again. Its drop-down list, once drawn, has the window ready to draw the pick without
/// waiting for the display.
class PickListBox : public QComboBox {
  public:
    explicit PickListBox(QWidget* parent = nullptr);

    /// Its items are lines of one font, as high as each other: the drop-down list need not lay
    /// out every item to find the current one.
    void SetUniformItemSizes() { m_uniformItemSizes = true; }

    /// Calls `taken` with the row of the item the drop-down list takes as the pick (Return or
    /// Enter on it, or the mouse let go over it), before the list closes and reports the pick
    /// as activated: what the pick needs can start while the list closes. The list may still
    /// take no pick after all: `taken` only starts what the pick would need.
    void WhenPickTaken(std::function<void(int row)> taken) { m_pickTaken = std::move(taken); }

    void showPopup() override;

  private:
    bool m_uniformItemSizes = false;
    bool m_drawnBeforePick = false;  // whether the drop-down list is watched for its drawing
    std::function<void(int row)> m_pickTaken;
};

/// @brief Makes an editable combo box answer only picks from its list: typed text, Enter,
/// leaving the box and the mouse wheel start nothing, and no typed text becomes an item. While
/// it shows its prompt, Down picks the first item and Up nothing.
void MakePickOnly(QComboBox* combo);

/// @brief In a right-to-left pick list the numbers, picked or listed, stand at the right edge as
/// its other texts do.
void AlignNumbersRight(QComboBox* combo);

/// @brief Replaces the items and keeps the text that stands in the edit field.
void ReplaceItemsKeepingText(QComboBox* combo, const QStringList& items);

/// @brief The whole numbers from `first` to `last`, written in decimal digits.
QStringList NumberItems(int first, int last);

}  // namespace nuvaro
