#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/tool.h"
#include "scale/record_rewrite.h"
#include "scale/scale_history.h"

namespace nuvaro::cli {

/// @brief A change's number, as history lists it: a whole number from 1 up.
std::optional<std::uint64_t> VersionNumber(const QString& text);

/// @brief --no-history, --history-versions N and --history-bytes N, of every command that
/// replaces a scale file.
std::vector<OptionSpec> HistoryOptions();

/// @brief What a command that replaces a scale file keeps in the file's history, as its options
/// ask: the version it replaces, with the command line and the user, unless --no-history.
class Keeping {
  public:
    /// None, once it has said so, where a limit is not a whole number from 1 up.
    static std::optional<Keeping> For(const Invocation& invocation);

    /// `options` with the history kept.
    SafeWriteOptions Options(SafeWriteOptions options = {}) const;
    /// The entry of the change made, where one was kept.
    std::optional<HistoryEntry> Kept() const;
    /// After a change: a warning where the history's index was not brought up to date.
    void Tell(const Tool& tool, const std::string& file) const;
    /// Why a write refused: the history's own reason, where it refused the change.
    RewriteError Why(const RewriteError& error) const;
    /// After a refusal: how to go on without the history, where that was its cause.
    void Hint(const Tool& tool, const RewriteError& error) const;

  private:
    std::unique_ptr<HistoryKeeper> m_keeper;
};

}  // namespace nuvaro::cli
