#include "scale/cp1256.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>
#include <vector>

#include "scale/system_calls.h"

namespace nuvaro {
namespace {

// The UTF-8 form of each of the 256 byte values, asked of the system once; decoding a scan is
// then a table lookup per byte instead of a conversion call per field.
using DecodeTable = std::array<std::string, 256>;

DecodeTable BuildDecodeTable() {
    DecodeTable table;
    for (std::size_t byte = 0; byte < table.size(); ++byte) {
        const char c = static_cast<char>(byte);
        auto utf8 = DecodeCp1256(std::string_view(&c, 1));
        if (!utf8) throw std::runtime_error("the system cannot read Windows-1256");
        table[byte] = std::move(*utf8);
    }
    return table;
}

const DecodeTable& Decoding() {
    static const DecodeTable table = BuildDecodeTable();
    return table;
}

// The character at `i` of UTF-8 text, in its shortest form and no surrogate, and where the
// next one starts; none for anything else.
std::optional<char32_t> NextCharacter(std::string_view text, std::size_t& i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    char32_t character = 0;
    char32_t least = 0;
    if (byte < 0x80) {
        ++i;
        return byte;
    }
    if (byte >= 0xC2 && byte <= 0xDF) {
        length = 2;
        character = byte & 0x1Fu;
        least = 0x80;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
        length = 3;
        character = byte & 0x0Fu;
        least = 0x800;
    } else if (byte >= 0xF0 && byte <= 0xF4) {
        length = 4;
        character = byte & 0x07u;
        least = 0x10000;
    } else {
        return std::nullopt;
    }
    if (i + length > text.size()) return std::nullopt;
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        character = character << 6 | (next & 0x3Fu);
    }
    if (character < least || character > 0x10FFFF || (character >= 0xD800 && character <= 0xDFFF)) {
        return std::nullopt;
    }
    i += length;
    return character;
}

// The byte of every character Windows-1256 holds beyond ASCII, sorted by character: the
// decoding table read backwards, so that encoding asks the system nothing.
using EncodeTable = std::vector<std::pair<char32_t, char>>;

EncodeTable BuildEncodeTable() {
    EncodeTable table;
    const DecodeTable& decoding = Decoding();
    for (std::size_t byte = 0x80; byte < decoding.size(); ++byte) {
        std::size_t i = 0;
        if (const auto character = NextCharacter(decoding[byte], i)) {
            table.emplace_back(*character, static_cast<char>(byte));
        }
    }
    std::sort(table.begin(), table.end());
    return table;
}

}  // namespace

void AppendCp1256AsUtf8(std::string& text, std::string_view bytes) {
    // Most fields are numbers: ASCII reads the same in both encodings.
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; })) {
        text.append(bytes);
        return;
    }
    const DecodeTable& table = Decoding();
    for (const char c : bytes) text += table[static_cast<unsigned char>(c)];
}

std::string Cp1256ToUtf8(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    AppendCp1256AsUtf8(text, bytes);
    return text;
}

std::optional<std::string> Utf8ToCp1256(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    static const EncodeTable table = BuildEncodeTable();
    for (std::size_t i = 0; i < text.size();) {
        if ((text[i] & 0x80) == 0) {
            bytes += text[i++];
            continue;
        }
        const auto character = NextCharacter(text, i);
        if (!character) return std::nullopt;
        const auto found = std::lower_bound(
            table.begin(), table.end(), *character,
            [](const std::pair<char32_t, char>& entry, char32_t c) { return entry.first < c; });
        if (found == table.end() || found->first != *character) return std::nullopt;
        bytes += found->second;
    }
    return bytes;
}

}  // namespace nuvaro
