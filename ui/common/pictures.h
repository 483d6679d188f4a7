#pragma once

#include <QCursor>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <iterator>

namespace nuvaro {

/// @brief The grey three-dimensional arrow, 32 × 32, pointing right at the list to use next.
QPixmap ArrowPicture();

/// @brief The sizes the program's icon is drawn at, for the window and the desktop.
inline constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 256};

/// @brief The largest size a title bar or a task switcher shows the icon at.
inline constexpr int kSmallIconSize = 48;

/// @brief The program's icon, a small salary table, at each of its sizes up to `largest`.
QIcon ProgramIcon(int largest = kIconSizes[std::size(kIconSizes) - 1]);

/// @brief The icon drawn at one size.
QPixmap ProgramIconPixmap(int size);

/// @brief The same icon as scalable SVG.
QString ProgramIconSvg();

/// @brief A pointing hand whose hot spot is the fingertip at 5, 0.
QCursor PointingHandPointer();

}  // namespace nuvaro
