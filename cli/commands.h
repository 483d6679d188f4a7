#pragma once

#include <array>

#include "cli/tool.h"

namespace nuvaro::cli {

// Each command lives in a file of its own, named for it, which defines its entry: a new
// command is that file (in CMakeLists.txt), its line here and its place in kCommands. The
// help, the options and the parsing of the arguments come from the entries.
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
