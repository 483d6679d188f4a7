#pragma once

#include <QObject>

#include "ui/common/platform.h"

class QPrinter;

namespace nuvaro {

/// @brief The real desktop: Qt's message boxes, clipboard and desktop services.
class DesktopPlatform final : public Platform {
  public:
    void ShowMessage(const QString& text, const QString& title) override;
    QString ProgramFolder() const override;
    QString ExportFolder() const override;
    void OpenWithShell(const QUrl& target) override;
    void SetClipboardText(const QString& text) override;
    void ActivateArabicKeyboardLayout() override;
    QString AskSavePath(const SaveFileRequest& request) override;
    void EndProgram() override;
    PrintOutcome Print(const QString& title,
                       const std::function<bool(QPagedPaintDevice&)>& paintPages) override;

  private:
    // Whether a save dialog is the system's own rather than Qt's.
    static bool UsesSystemFileDialog();
};

/// @brief While it lives, every window that shows, Qt's own dialogs among them, reads its
/// right-to-left captions whole: the marks of their keyboard mnemonics, which split a word
/// that joins its letters, are taken out, each button is at least as wide as its caption, and
/// Qt's Arabic cancel button reads "إلغاء".
class WholeArabicCaptions final : public QObject {
  public:
    WholeArabicCaptions();
    ~WholeArabicCaptions() override;
    Q_DISABLE_COPY_MOVE(WholeArabicCaptions)

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

/// @brief Asks for a printer in the system's print dialog as the program shows it: right to
/// left, without printing to a file, every caption whole (as WholeArabicCaptions makes them), and
/// the arrow of its options button pointing the way the options open. True when the user
/// chose to print.
bool AskForPrinter(QPrinter& printer);

}  // namespace nuvaro
