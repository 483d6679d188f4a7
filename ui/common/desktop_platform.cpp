#include "ui/common/desktop_platform.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStandardPaths>

#ifdef Q_OS_WIN
#include <windows.h>
#endif
#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif

namespace nuvaro {

void DesktopPlatform::ShowMessage(const QString& text, const QString& title) {
    QMessageBox box(QMessageBox::NoIcon, title,
                    QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")),
                    QMessageBox::NoButton, QApplication::activeWindow());
    box.setLayoutDirection(Qt::RightToLeft);
    box.setDefaultButton(box.addButton(QStringLiteral("موافق"), QMessageBox::AcceptRole));
    box.exec();
}

QString DesktopPlatform::ProgramFolder() const { return QCoreApplication::applicationDirPath(); }

QString DesktopPlatform::ExportFolder() const {
#ifdef Q_OS_UNIX
    // Without HOME, Qt would name "/Documents" at the root; the account's own home holds it.
    if (qEnvironmentVariableIsEmpty("HOME")) {
        const passwd* account = ::getpwuid(::getuid());
        if (!account || !account->pw_dir || *account->pw_dir == '\0') return {};
        return QDir(QString::fromLocal8Bit(account->pw_dir)).filePath(QStringLiteral("Documents"));
    }
#endif
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

void DesktopPlatform::OpenWithShell(const QUrl& target) {
    // The answer is no proof that anything opened, and nothing is reported either way.
    QDesktopServices::openUrl(target);
}

void DesktopPlatform::SetClipboardText(const QString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
}

void DesktopPlatform::ActivateArabicKeyboardLayout() {
#ifdef Q_OS_WIN
    LoadKeyboardLayoutW(L"00000401", KLF_ACTIVATE);  // Arabic (Saudi Arabia); the answer is ignored
#endif
    // Elsewhere a program cannot switch the layout: the user's layout stays.
}

void DesktopPlatform::EndProgram() { QCoreApplication::exit(0); }

void DesktopPlatform::Print(const QString& title,
                            const std::function<void(QPagedPaintDevice&)>& paintPages) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(title);
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    dialog.setLayoutDirection(Qt::RightToLeft);
    if (dialog.exec() == QDialog::Accepted) paintPages(printer);
}

}  // namespace nuvaro
