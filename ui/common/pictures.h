#pragma once

#include <QCursor>
#include <QIcon>
#include <QPixmap>

namespace nuvaro {

/// @brief The grey three-dimensional arrow, 32 × 32, pointing right at the list to use next.
QPixmap ArrowPicture();

/// @brief The program's icon: a small salary table.
QIcon ProgramIcon();

/// @brief A pointing hand whose hot spot is the fingertip at 5, 0.
QCursor PointingHandPointer();

}  // namespace nuvaro
