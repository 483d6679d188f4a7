#pragma once

#include <cstdint>

namespace nuvaro {

/// @brief What outlives a main window: set to 1 once the scale file was found missing.
struct ProgramState {
    std::int16_t DataMissing = 0;
};

}  // namespace nuvaro
