#include <fcntl.h>
#include <iconv.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "system_calls.h"

namespace nuvaro {
namespace {

struct IconvCloser {
    void operator()(void* handle) const { iconv_close(static_cast<iconv_t>(handle)); }
};
using Converter = std::unique_ptr<void, IconvCloser>;

// Converts the whole input with iconv, or gives none at the first character the target cannot
// hold (no //TRANSLIT: nothing is substituted).
std::optional<std::string> Convert(const char* to, const char* from, std::string_view input) {
    const iconv_t handle = iconv_open(to, from);
    if (handle == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    const Converter converter(handle);
    std::string output(input.size() * 4 + 4, '\0');
    char* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    char* out = output.data();
    size_t outLeft = output.size();
    while (inLeft > 0) {
        if (iconv(handle, &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1)) {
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

}  // namespace

FilePtr OpenFile(const std::filesystem::path& path, const char* mode) {
    return FilePtr(std::fopen(path.c_str(), mode));
}

bool FlushToDisk(std::FILE* file) { return std::fflush(file) == 0 && ::fsync(fileno(file)) == 0; }

bool MoveFileOver(const std::filesystem::path& source, const std::filesystem::path& target) {
    std::error_code error;
    std::filesystem::rename(source, target, error);
    if (error) return false;
    // The new name reaches the disk with the folder.
    const int folder = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

std::optional<std::string> DecodeCp1256(std::string_view bytes) {
    return Convert("UTF-8", "CP1256", bytes);
}

std::optional<std::string> EncodeCp1256(std::string_view text) {
    return Convert("CP1256", "UTF-8", text);
}

}  // namespace nuvaro
