#include "cp1256.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <memory>
#include <stdexcept>

namespace nuvaro {
namespace {

struct IconvCloser {
    void operator()(void* handle) const { iconv_close(static_cast<iconv_t>(handle)); }
};
using Converter = std::unique_ptr<void, IconvCloser>;

Converter OpenConverter(const char* to, const char* from) {
    iconv_t handle = iconv_open(to, from);
    if (handle == reinterpret_cast<iconv_t>(-1)) {
        throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
    return Converter(handle);
}

// Converts the whole input or gives none at the first character the target cannot hold.
std::optional<std::string> Convert(const Converter& converter, std::string_view input) {
    std::string output(input.size() * 4 + 4, '\0');
    char* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    char* out = output.data();
    size_t outLeft = output.size();
    while (inLeft > 0) {
        if (iconv(static_cast<iconv_t>(converter.get()), &in, &inLeft, &out, &outLeft) ==
            static_cast<size_t>(-1)) {
            if (errno != E2BIG) return std::nullopt;
            const size_t used = output.size() - outLeft;
            output.resize(output.size() * 2);
            out = output.data() + used;
            outLeft = output.size() - used;
        }
    }
    output.resize(output.size() - outLeft);
    return output;
}

// The UTF-8 form of each of the 256 byte values, asked of iconv once; decoding a scan is then
// a table lookup per byte instead of a conversion call per field.
using DecodeTable = std::array<std::string, 256>;

DecodeTable BuildDecodeTable() {
    const Converter converter = OpenConverter("UTF-8", "CP1256");
    DecodeTable table;
    for (int byte = 0; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        auto utf8 = Convert(converter, std::string_view(&c, 1));
        if (!utf8) throw std::runtime_error("iconv has no character for a Windows-1256 byte");
        table[byte] = std::move(*utf8);
    }
    return table;
}

}  // namespace

std::string Cp1256ToUtf8(std::string_view bytes) {
    // Most fields are numbers: ASCII reads the same in both encodings.
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; })) {
        return std::string(bytes);
    }
    static const DecodeTable table = BuildDecodeTable();
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const char c : bytes) text += table[static_cast<unsigned char>(c)];
    return text;
}

std::optional<std::string> Utf8ToCp1256(std::string_view text) {
    return Convert(OpenConverter("CP1256", "UTF-8"), text);
}

}  // namespace nuvaro
