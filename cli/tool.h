#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scale/field.h"
#include "scale/record_rewrite.h"
#include "scale/scale_check.h"

namespace nuvaro::cli {

// Exit statuses.
constexpr int kDone = 0;
constexpr int kFaults = 1;
constexpr int kWrongUse = 2;

struct Words;

/// @brief The tool's voice: its language, and where its words and faults go.
struct Tool {
    Language language = Language::English;
    // A failed write to standard output was told already.
    mutable bool outputFaultTold = false;

    std::string Say(const char* arabic, const char* english) const {
        return language == Language::Arabic ? arabic : english;
    }
    const std::string& Say(const Words& words) const;
    void Out(const std::string& text) const;
    void Err(const std::string& text) const;
    int Refuse(const std::string& text, int status) const {
        Err(text);
        return status;
    }
    // A path or a file name as a message holds it: in Arabic isolated left to right (U+2066 to
    // U+2069), so that it reads as one piece in the right-to-left sentence.
    std::string Name(const std::string& path) const;
    // "FILE:LINE: error: TEXT", the line left out where there is none.
    std::string Located(const std::string& file, std::size_t line, bool warning,
                        const std::string& text) const;
    int Fault(const std::string& file, std::size_t line, const std::string& text) const {
        Err(Located(file, line, false, text));
        return kFaults;
    }
    // That a stream, a device or a pipe, took less than was written to it.
    void WritingFailed(const std::string& stream) const;
    // A fault of a file the tool was writing, and that nothing was written.
    int WriteFault(const std::string& file, const std::filesystem::path& path,
                   const RewriteError& error, const char* arabicOutcome,
                   const char* englishOutcome) const;
};

std::filesystem::path PathOf(const QString& argument);
std::string Utf8(const QString& text);

// Whether two names lead to one file, links included: writing one would destroy the other.
bool SameFile(const std::filesystem::path& one, const std::filesystem::path& other);
int RefuseSameFile(const Tool& tool, const QString& output);

// A job, level or degree: a whole number of the degrees' 16-bit range, which the others share.
std::optional<std::int16_t> Number(const QString& text);

using RowWriter = std::function<bool(std::string_view row)>;
// Writes its rows to a RowWriter; answers why it stopped.
using RowProducer = std::function<std::optional<RewriteError>(const RowWriter& writeRow)>;

struct Output {
    std::optional<RewriteError> error;
    bool streamed = false;  // to standard output, a device or a pipe
    // The output is a scale file of this many records, which a CSV does not replace.
    std::size_t scaleRecords = 0;
};

// Writes the CSV rows to the file -o names, through a new file beside it; to a device or a
// pipe as it is; or to standard output without -o. A file that reads as a scale file is
// left as it is.
Output WriteOutput(const QString& output, const RowProducer& produce);

// Says what went wrong with the output: the exit status, kDone where all went well.
int Written(const Tool& tool, const QString& output, const Output& result);

// Flushes and closes standard output and error once the command is done; a write that failed
// there makes a status of kDone kFaults, and is told where standard error still takes it.
int EndStandardStreams(const Tool& tool, int status);

// What a writer did, after the name of what it wrote ("awa: 507 records written"); where
// standard output holds the data (no -o), among the messages on standard error.
void SayWritten(const Tool& tool, const QString& output, const std::string& done);

// "507 records written", "1 record changed".
std::string RecordsDone(const Tool& tool, std::size_t records, const char* arabicVerb,
                        const char* englishVerb);

// Warnings of the scale file a writer wrote, as check tells them, among the messages.
void TellWarnings(const Tool& tool, const QString& file, const std::vector<Finding>& warnings);

/// @brief A text in both of the tool's languages.
struct Words {
    std::string arabic;
    std::string english;
};

/// @brief An option of a command: `--name VALUE`, or a switch where `value` is empty.
struct OptionSpec {
    const char* name;
    Words value;
    Words help;
};

/// @brief The options that name a record, or a level: its job, level and degree.
OptionSpec KeyOption(const char* key);

/// @brief What a command is run with: the files after its name and the options given.
struct Invocation {
    const Tool& tool;
    const QCommandLineParser& parser;
    QStringList files;
    QString output;  // -o, empty where it was not given
};

/// @brief One command of the tool, as its help tells it and as it runs.
struct Command {
    const char* name;
    std::size_t files;  // how many files it takes
    Words usage;        // what follows its name in the help
    Words summary;
    std::vector<OptionSpec> options;
    int (*run)(const Invocation& invocation);
};

}  // namespace nuvaro::cli
