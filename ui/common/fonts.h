#pragma once

namespace nuvaro {

/// @brief Where a family named by the windows is not installed (any Linux desktop), a free
/// font with Arabic letters of the same kind stands in for it.
void InstallFontSubstitutes();

}  // namespace nuvaro
