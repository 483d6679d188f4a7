#pragma once

#include <QColor>

namespace nuvaro::colours {

// The colours the handlers paint with; the rest of the palette lives in the .ui files.
inline const QColor kDarkBlue{0, 0, 192};
inline const QColor kMagenta{255, 0, 255};
inline const QColor kTeal{0, 128, 128};
inline const QColor kBrightGreen{0, 255, 0};
inline const QColor kMediumGreen{0, 192, 0};

}  // namespace nuvaro::colours
