#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace nuvaro {

/// @brief The eleven fields of a record of the scale file, one a line, in file order.
enum class Field : std::size_t {
    JobCode,
    LevelCode,
    Degree,
    BaseSalary,
    TransportAllowance,
    GrossTotal,
    Increment,
    RetirementDeduction,
    NetSalary,
    InternalMandate,
    ExternalMandate,
};

inline constexpr std::size_t kFieldCount = 11;

/// @brief The language of a message: the windows speak Arabic; the scale-file tool speaks
/// English where the user's locale is not Arabic.
enum class Language { Arabic, English };

/// @brief Key fields are read as numbers by the scan and compared by the queries; display
/// fields are shown as they stand.
enum class FieldKind { Key, Display };

struct FieldInfo {
    Field field;
    std::string_view name;  // the caption a clerk knows it by
    FieldKind kind;
    std::string_view englishName;
};

/// @brief Every field in file order, with its Arabic name and kind.
const std::array<FieldInfo, kFieldCount>& Fields();

/// @brief The field's place in a record, from 0.
constexpr std::size_t IndexOf(Field field) { return static_cast<std::size_t>(field); }

inline std::string_view NameOf(Field field, Language language = Language::Arabic) {
    const FieldInfo& info = Fields()[IndexOf(field)];
    return language == Language::Arabic ? info.name : info.englishName;
}

inline bool IsKey(Field field) { return Fields()[IndexOf(field)].kind == FieldKind::Key; }

}  // namespace nuvaro
