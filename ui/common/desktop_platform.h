#pragma once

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
    void EndProgram() override;
    void Print(const QString& title,
               const std::function<void(QPagedPaintDevice&)>& paintPages) override;
};

}  // namespace nuvaro
