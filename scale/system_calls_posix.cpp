#include <fcntl.h>
#include <iconv.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <system_error>
#include <thread>
#include <vector>

#include "scale/field_value.h"
#include "scale/system_calls.h"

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
    // iconv_open's own value for a failure.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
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

// Copies every extended attribute of `from` that the process may set, an access control list
// among them; one it may not set (a security label, as a user) stays behind.
void CopyExtendedAttributes(const std::filesystem::path& from, int to) {
    const ssize_t size = ::listxattr(from.c_str(), nullptr, 0);
    if (size <= 0) return;
    std::vector<char> names(static_cast<std::size_t>(size));
    const ssize_t listed = ::listxattr(from.c_str(), names.data(), names.size());
    if (listed <= 0) return;
    std::vector<char> value;
    for (std::size_t at = 0; at < static_cast<std::size_t>(listed);) {
        const char* name = names.data() + at;
        at += std::char_traits<char>::length(name) + 1;
        const ssize_t length = ::getxattr(from.c_str(), name, nullptr, 0);
        if (length < 0) continue;
        value.resize(static_cast<std::size_t>(length));
        const ssize_t read = ::getxattr(from.c_str(), name, value.data(), value.size());
        if (read < 0) continue;
        static_cast<void>(::fsetxattr(to, name, value.data(), static_cast<std::size_t>(read), 0));
    }
}

}  // namespace

std::variant<FilePtr, OpenFault> OpenRegularFile(const std::filesystem::path& path) {
    // Without O_NONBLOCK the open of a pipe waits for a writer, for ever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? OpenFault::Missing : OpenFault::CannotOpen;
    struct stat facts {};
    if (::fstat(fd, &facts) != 0 || !S_ISREG(facts.st_mode)) {
        ::close(fd);
        return OpenFault::NotRegular;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* file = ::fdopen(fd, "rb");
    if (!file) {
        ::close(fd);
        return OpenFault::CannotOpen;
    }
    return FilePtr(file);
}

void PrepareStandardStreams() {
    // They carry bytes as they are. A reader that closed its end (`| head`) ends the tool
    // quietly, as it ends any other, even where the caller ignored the signal.
    ::signal(SIGPIPE, SIG_DFL);
}

void IgnoreFileSizeLimitSignal() { ::signal(SIGXFSZ, SIG_IGN); }

FilePtr OpenForWriting(const std::filesystem::path& file) {
    return FilePtr(std::fopen(file.c_str(), "wb"));
}

FilePtr CreateFileLike(const std::filesystem::path& file, const std::filesystem::path& likeFile) {
    struct stat like {};
    const bool hasLike = ::stat(likeFile.c_str(), &like) == 0;
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          hasLike ? S_IRUSR | S_IWUSR : 0666);
    if (fd < 0) return nullptr;
    if (hasLike) {
        // Owner first, as a change of owner clears the set-id bits; where the process may not
        // give the owner (or the group) away, the file stays its own, like any file it
        // creates. The umask does not apply to fchmod.
        const bool ownerKept = ::fchown(fd, like.st_uid, like.st_gid) == 0 ||
                               ::fchown(fd, static_cast<uid_t>(-1), like.st_gid) == 0;
        static_cast<void>(ownerKept);
        if (::fchmod(fd, like.st_mode & 07777) != 0) {
            ::close(fd);
            ::unlink(file.c_str());
            return nullptr;
        }
        // After the mode: an access control list sets the group bits as it needs them.
        CopyExtendedAttributes(likeFile, fd);
    }
    std::FILE* stream = ::fdopen(fd, "wb");
    if (!stream) {
        ::close(fd);
        ::unlink(file.c_str());
    }
    return FilePtr(stream);
}

bool MayReplace(const std::filesystem::path& file) {
    struct stat facts {};
    if (::stat(file.c_str(), &facts) != 0) return false;
    return (facts.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 &&
           ::access(file.c_str(), W_OK) == 0;
}

bool MayWriteIn(const std::filesystem::path& folder) {
    return ::access(folder.c_str(), R_OK | W_OK | X_OK) == 0;
}

std::optional<FolderLock> FolderLock::Take(const std::filesystem::path& folder,
                                           std::chrono::milliseconds wait) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) {
            ::close(fd);
            return std::nullopt;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            ::close(fd);
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return FolderLock(fd);
}

FolderLock::FolderLock(FolderLock&& other) noexcept : m_handle(other.m_handle) {
    other.m_handle = -1;
}

FolderLock::~FolderLock() {
    if (m_handle >= 0) ::close(static_cast<int>(m_handle));  // closing releases the lock
}

bool NamesDevice(const std::filesystem::path& target) {
    struct stat facts {};
    return ::stat(target.c_str(), &facts) == 0 && !S_ISREG(facts.st_mode) &&
           !S_ISDIR(facts.st_mode);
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

bool LinkFile(const std::filesystem::path& existing, const std::filesystem::path& link) {
    return ::link(existing.c_str(), link.c_str()) == 0;
}

std::string CurrentUserName() {
    const uid_t user = ::geteuid();
    std::string name = std::to_string(user);
    std::vector<char> buffer(16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found) == 0 && found) {
        name = found->pw_name;
    }
    // Whoever asked sudo for the change is the one a clerk wants to know of.
    const char* asker = std::getenv("SUDO_USER");
    if (user == 0 && asker && *asker && name != asker)
        name += std::string(" (sudo: ") + asker + ")";
    return name;
}

std::optional<std::string> EncodeInSystemCodePage(std::string_view utf8) {
    if (!Utf8BeyondAscii(utf8).has_value()) return std::nullopt;  // not UTF-8
    return std::string(utf8);
}

std::optional<std::string> DecodeCp1256(std::string_view bytes) {
    return Convert("UTF-8", "CP1256", bytes);
}

}  // namespace nuvaro
