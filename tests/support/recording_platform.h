#pragma once

#include <QBuffer>
#include <QList>
#include <QPdfWriter>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QUrl>
#include <functional>
#include <optional>

#include "ui/common/platform.h"

namespace nuvaro::testing {

/// Stands in for the desktop: records every call and shows nothing.
class RecordingPlatform final : public Platform {
  public:
    struct Message {
        QString text;
        QString title;
        bool operator==(const Message&) const = default;
        // How a failing comparison shows it.
        friend char* toString(const Message& message) {
            return QTest::toString(message.title + QStringLiteral(": ") + message.text);
        }
    };

    explicit RecordingPlatform(QString programFolder = {}, QString exportFolder = {})
        : m_programFolder(std::move(programFolder)), m_exportFolder(std::move(exportFolder)) {}

    void ShowMessage(const QString& text, const QString& title) override {
        messages.append({text, title});
        calls << QStringLiteral("message");
        if (whileMessageShows) whileMessageShows();
    }
    QString ProgramFolder() const override { return m_programFolder; }
    QString ExportFolder() const override { return m_exportFolder; }
    void OpenWithShell(const QUrl& target) override {
        opened.append(target);
        calls << QStringLiteral("open");
    }
    void SetClipboardText(const QString& text) override {
        clipboard.append(text);
        calls << QStringLiteral("clipboard");
    }
    void ActivateArabicKeyboardLayout() override { calls << QStringLiteral("keyboard"); }
    // The save dialog gives the answers the test queued, in turn; one no test expected fails it.
    QString AskSavePath(const SaveFileRequest& request) override {
        calls << QStringLiteral("save dialog");
        saveDialogs.append(request);
        if (saveAnswers.isEmpty()) {
            QTest::qFail("a save dialog was asked for that the test did not expect", __FILE__,
                         __LINE__);
            return {};
        }
        const std::optional<QString> answer = saveAnswers.takeFirst();
        if (!answer) return {};
        return answer->isEmpty() ? request.proposedPath : *answer;
    }
    void EndProgram() override { calls << QStringLiteral("end"); }
    // Nothing reaches a printer: the pages are painted into a PDF kept in memory.
    PrintOutcome Print(const QString& title,
                       const std::function<bool(QPagedPaintDevice&)>& paintPages) override {
        calls << QStringLiteral("print");
        printed << title;
        if (!hasPrinter) return PrintOutcome::NoPrinter;
        QBuffer pdf(&printedPdf);
        pdf.open(QIODevice::WriteOnly);
        QPdfWriter writer(&pdf);
        return paintPages(writer) ? PrintOutcome::Printed : PrintOutcome::Failed;
    }

    /// The messages shown so far, forgotten once taken.
    QList<Message> TakeMessages() { return std::exchange(messages, {}); }

    // The answers of the save dialog: the proposed file saved as it stands, a cancel, or a
    // path chosen.
    static inline const std::optional<QString> kSaveProposed = QString();
    static inline const std::optional<QString> kCancelSave = std::nullopt;
    QList<std::optional<QString>> saveAnswers;
    QList<SaveFileRequest> saveDialogs;

    QList<Message> messages;
    QList<QUrl> opened;
    QStringList clipboard;
    QStringList calls;
    QStringList printed;
    QByteArray printedPdf;
    bool hasPrinter = true;  // false: the system has none set up
    std::function<void()> whileMessageShows;

  private:
    QString m_programFolder;
    QString m_exportFolder;
};

}  // namespace nuvaro::testing
