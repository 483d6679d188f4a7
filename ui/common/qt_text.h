#pragma once

#include <QString>
#include <filesystem>
#include <string>
#include <string_view>

#include "scale/wording.h"

namespace nuvaro {

/// The core speaks UTF-8; the windows speak QString.
inline QString ToQString(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

inline std::string ToUtf8(const QString& text) { return text.toStdString(); }

inline std::filesystem::path ToPath(const QString& folder) {
    return std::filesystem::path(folder.toStdU16String());
}

/// A path or a file name inside an Arabic sentence, read left to right as one piece.
inline QString LeftToRightIsolate(const QString& text) {
    return ToQString(LeftToRightIsolate(ToUtf8(text)));
}

inline QString FromPath(const std::filesystem::path& path) {
    return QString::fromStdU16String(path.u16string());
}

}  // namespace nuvaro
