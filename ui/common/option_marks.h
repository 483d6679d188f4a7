#pragma once

class QWidget;

namespace nuvaro {

/// @brief Draws the mark of every option button of a window in the colour of its caption: a
/// ring, with a dot inside while the option is chosen. The style's own mark takes the desktop's
/// colours, which the layout's fixed backgrounds do not follow: on a dark desktop it is a dark
/// disc on a white frame, chosen or not, and on a light one a pale ring.
void DrawOptionMarksLikeCaptions(QWidget* window);

}  // namespace nuvaro
