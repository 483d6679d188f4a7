// The calls of the real desktop that Windows makes its own way: the program's file, the shell's
// Documents folder and default action, the keyboard layout.
#include <QCoreApplication>
#include <QDir>
#include <vector>

#include "ui/common/desktop_platform.h"

// The known folders build on what the shell's header brings.
// clang-format off
#include <shlobj.h>
#include <knownfolders.h>
// clang-format on

namespace nuvaro {

QString DesktopPlatform::ProgramFolder() const {
    // The folder of the program's own file, whatever folder it was started from.
    std::vector<wchar_t> name(MAX_PATH);
    for (;;) {
        const DWORD size =
            GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (size == 0) return QCoreApplication::applicationDirPath();
        if (size < name.size()) {
            const QString file = QDir::fromNativeSeparators(
                QString::fromWCharArray(name.data(), static_cast<qsizetype>(size)));
            return file.left(file.lastIndexOf(u'/'));
        }
        name.resize(name.size() * 2);  // a long path: try again with room for it
    }
}

QString DesktopPlatform::ExportFolder() const {
    // The shell's own Documents folder, wherever the account or its policy has moved it.
    PWSTR path = nullptr;
    QString folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Documents, KF_FLAG_CREATE, nullptr, &path))) {
        folder = QDir::fromNativeSeparators(QString::fromWCharArray(path));
    }
    CoTaskMemFree(path);
    return folder;
}

void DesktopPlatform::OpenWithShell(const QUrl& target) {
    // The shell's default action: a file by its own path, an address or a mail link whole. The
    // answer is no proof that anything opened, and nothing is reported either way.
    const QString what = target.isLocalFile() ? QDir::toNativeSeparators(target.toLocalFile())
                                              : target.toString(QUrl::FullyEncoded);
    ShellExecuteW(nullptr, nullptr, reinterpret_cast<const wchar_t*>(what.utf16()), nullptr,
                  nullptr, SW_SHOWNORMAL);
}

void DesktopPlatform::ActivateArabicKeyboardLayout() {
    LoadKeyboardLayoutW(L"00000401", KLF_ACTIVATE);  // Arabic (Saudi Arabia); the answer is ignored
}

bool DesktopPlatform::UsesSystemFileDialog() { return true; }

}  // namespace nuvaro
