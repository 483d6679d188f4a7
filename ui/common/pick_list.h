#pragma once

#include <QComboBox>
#include <QStringList>

namespace nuvaro {

/// @brief Makes an editable combo box answer only picks from its list: typed text, Enter,
/// leaving the box and the mouse wheel start nothing, and no typed text becomes an item. While
/// it shows its prompt, Down picks the first item and Up nothing. Its drop-down list, once
/// drawn, has the window ready to draw the pick without waiting for the display.
void MakePickOnly(QComboBox* combo);

/// @brief In a right-to-left pick list the numbers, picked or listed, stand at the right edge as
/// its other texts do.
void AlignNumbersRight(QComboBox* combo);

/// @brief Replaces the items and keeps the text that stands in the edit field.
void ReplaceItemsKeepingText(QComboBox* combo, const QStringList& items);

/// @brief The whole numbers from `first` to `last`, written in decimal digits.
QStringList NumberItems(int first, int last);

}  // namespace nuvaro
