#include "ui/common/desktop_platform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>

#include "ui/common/focus_ring.h"

#ifdef Q_OS_WIN
// The known folders build on what the shell's header brings.
// clang-format off
#include <shlobj.h>
#include <knownfolders.h>
// clang-format on

#include <vector>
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
    new FocusRing(&box);
    box.exec();
}

QString DesktopPlatform::ProgramFolder() const {
#ifdef Q_OS_WIN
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
#else
    return QCoreApplication::applicationDirPath();
#endif
}

QString DesktopPlatform::ExportFolder() const {
#ifdef Q_OS_WIN
    // The shell's own Documents folder, wherever the account or its policy has moved it.
    PWSTR path = nullptr;
    QString folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Documents, KF_FLAG_CREATE, nullptr, &path))) {
        folder = QDir::fromNativeSeparators(QString::fromWCharArray(path));
    }
    CoTaskMemFree(path);
    return folder;
#else
#ifdef Q_OS_UNIX
    // Without HOME, Qt would name "/Documents" at the root; the account's own home holds it.
    if (qEnvironmentVariableIsEmpty("HOME")) {
        const passwd* account = ::getpwuid(::getuid());
        if (!account || !account->pw_dir || *account->pw_dir == '\0') return {};
        return QDir(QString::fromLocal8Bit(account->pw_dir)).filePath(QStringLiteral("Documents"));
    }
#endif
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
#endif
}

void DesktopPlatform::OpenWithShell(const QUrl& target) {
    // The answer is no proof that anything opened, and nothing is reported either way.
#ifdef Q_OS_WIN
    // The shell's default action: a file by its own path, an address or a mail link whole.
    const QString what = target.isLocalFile() ? QDir::toNativeSeparators(target.toLocalFile())
                                              : target.toString(QUrl::FullyEncoded);
    ShellExecuteW(nullptr, nullptr, reinterpret_cast<const wchar_t*>(what.utf16()), nullptr,
                  nullptr, SW_SHOWNORMAL);
#else
    QDesktopServices::openUrl(target);
#endif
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

QString DesktopPlatform::AskSavePath(const SaveFileRequest& request) {
    const WholeArabicCaptions captions;
    QFileDialog dialog(QApplication::activeWindow(), request.title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(request.filter);
    dialog.setDefaultSuffix(request.defaultSuffix);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmReplace);
#ifndef Q_OS_WIN
    // Qt's own dialog speaks the program's language and direction (right to left under an
    // Arabic locale, as the whole program) on every desktop, and takes Enter for the proposed
    // name; Windows has its own.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
#endif
    const QFileInfo proposed(request.proposedPath);
    if (proposed.isAbsolute()) dialog.setDirectory(proposed.absolutePath());
    dialog.selectFile(proposed.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

void DesktopPlatform::EndProgram() { QCoreApplication::exit(0); }

PrintOutcome DesktopPlatform::Print(const QString& title,
                                    const std::function<bool(QPagedPaintDevice&)>& paintPages) {
    if (QPrinterInfo::availablePrinterNames().isEmpty()) return PrintOutcome::NoPrinter;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(title);
    const WholeArabicCaptions captions;
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    dialog.setLayoutDirection(Qt::RightToLeft);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    if (dialog.exec() != QDialog::Accepted) return PrintOutcome::Cancelled;
    if (!paintPages(printer) || printer.printerState() == QPrinter::Error) {
        return PrintOutcome::Failed;
    }
    return PrintOutcome::Printed;
}

namespace {

// A mnemonic's "&" taken out of a right-to-left caption; "&&" stays one "&".
QString WithoutMnemonic(const QString& caption) {
    if (!caption.isRightToLeft() || !caption.contains(u'&')) return caption;
    QString whole;
    whole.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&') {
            if (i + 1 < caption.size() && caption[i + 1] == u'&') whole += caption[++i];
            continue;
        }
        whole += caption[i];
    }
    return whole;
}

void MakeCaptionsWhole(QWidget& window) {
    for (auto* button : window.findChildren<QAbstractButton*>()) {
        button->setText(WithoutMnemonic(button->text()));
        const int needed = button->fontMetrics().horizontalAdvance(button->text()) +
                           button->fontMetrics().averageCharWidth() * 4;
        if (button->minimumWidth() < needed) button->setMinimumWidth(needed);
    }
    for (auto* label : window.findChildren<QLabel*>()) {
        label->setText(WithoutMnemonic(label->text()));
    }
    for (auto* box : window.findChildren<QGroupBox*>())
        box->setTitle(WithoutMnemonic(box->title()));
    for (auto* tabs : window.findChildren<QTabWidget*>()) {
        for (int i = 0; i < tabs->count(); ++i)
            tabs->setTabText(i, WithoutMnemonic(tabs->tabText(i)));
    }
}

}  // namespace

WholeArabicCaptions::WholeArabicCaptions() {
    QCoreApplication::instance()->installEventFilter(this);
}

WholeArabicCaptions::~WholeArabicCaptions() {
    QCoreApplication::instance()->removeEventFilter(this);
}

bool WholeArabicCaptions::eventFilter(QObject* watched, QEvent* event) {
    // Before the window takes its size, and again as it shows with the texts it shows.
    const bool showing = event->type() == QEvent::Polish || event->type() == QEvent::Show;
    if (showing && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->isWindow()) MakeCaptionsWhole(*widget);
    }
    return false;
}

}  // namespace nuvaro
