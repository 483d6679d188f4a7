#pragma once

#include <QObject>

#include "ui/common/platform.h"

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
};

/// @brief While it lives, every window that shows, Qt's own dialogs among them, reads its
/// right-to-left captions whole: the marks of their keyboard mnemonics, which split a word
/// that joins its letters, are taken out, and each button is at least as wide as its caption.
class WholeArabicCaptions final : public QObject {
  public:
    WholeArabicCaptions();
    ~WholeArabicCaptions() override;
    Q_DISABLE_COPY_MOVE(WholeArabicCaptions)

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace nuvaro
