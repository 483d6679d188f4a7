#pragma once

#include <array>

#include "cli/tool.h"

namespace nuvaro::cli {

// Each command lives in a file of its own, named for it.
const Command& CheckCommand();
const Command& ToCsvCommand();
const Command& FromCsvCommand();
const Command& SetCommand();
const Command& ShowCommand();
const Command& DiffCommand();

/// @brief The tool's commands, in the order its help lists them.
inline constexpr std::array kCommands{&CheckCommand, &ToCsvCommand, &FromCsvCommand,
                                      &SetCommand,   &ShowCommand,  &DiffCommand};

}  // namespace nuvaro::cli
