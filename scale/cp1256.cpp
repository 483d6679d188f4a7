#include "scale/cp1256.h"

#include <algorithm>
#include <array>
#include <stdexcept>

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

}  // namespace

void AppendCp1256AsUtf8(std::string& text, std::string_view bytes) {
    // Most fields are numbers: ASCII reads the same in both encodings.
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; })) {
        text.append(bytes);
        return;
    }
    static const DecodeTable table = BuildDecodeTable();
    for (const char c : bytes) text += table[static_cast<unsigned char>(c)];
}

std::string Cp1256ToUtf8(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    AppendCp1256AsUtf8(text, bytes);
    return text;
}

std::optional<std::string> Utf8ToCp1256(std::string_view text) { return EncodeCp1256(text); }

}  // namespace nuvaro
