#pragma once

class QAbstractScrollArea;

namespace nuvaro {

/// @brief Under the Fusion style, has the scroll bars of `area` drawn by the style once for
/// each look they take (orientation, size, range, slider, state, palette) and copied on the
/// screen from then on. A level pick redraws both scroll bars of the list, and the style's
/// fills of a tall scroll bar are spread over a pool of threads whose start costs more than the
/// drawing. A look the style leaves a pixel of not wholly covered, and any painter that is not
/// the screen's, is drawn by the style as before.
void DrawScrollBarsFromPictures(QAbstractScrollArea* area);

}  // namespace nuvaro
