// The calls of the real desktop on Linux and its kin, through Qt and the account database.
#include <pwd.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QStandardPaths>

#include "ui/common/desktop_platform.h"

namespace nuvaro {

QString DesktopPlatform::ProgramFolder() const { return QCoreApplication::applicationDirPath(); }

QString DesktopPlatform::ExportFolder() const {
    // Without HOME, Qt would name "/Documents" at the root; the account's own home holds it.
    if (qEnvironmentVariableIsEmpty("HOME")) {
        const passwd* account = ::getpwuid(::getuid());
        if (!account || !account->pw_dir || *account->pw_dir == '\0') return {};
        return QDir(QString::fromLocal8Bit(account->pw_dir)).filePath(QStringLiteral("Documents"));
    }
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

void DesktopPlatform::OpenWithShell(const QUrl& target) {
    // The answer is no proof that anything opened, and nothing is reported either way.
    QDesktopServices::openUrl(target);
}

void DesktopPlatform::ActivateArabicKeyboardLayout() {
    // A program cannot switch the layout here: the user's layout stays.
}

bool DesktopPlatform::UsesSystemFileDialog() {
    // Qt's own dialog speaks the program's language and direction (right to left under an
    // Arabic locale, as the whole program) on every desktop, and takes Enter for the proposed
    // name.
    return false;
}

}  // namespace nuvaro
