#pragma once

#include <QString>
#include <QUrl>
#include <functional>

class QPagedPaintDevice;

namespace nuvaro {

enum class PrintOutcome {
    Printed,
    Cancelled,  // the user closed the print dialog
    NoPrinter,  // the system has no printer set up
    Failed,     // the printer could not take the pages
};

/// @brief What the system's save dialog is asked: its caption, the file it proposes (its
/// folder and name), the kind of file it offers and the extension a name typed without one
/// gets, and whether it asks before a file of the chosen name is replaced.
struct SaveFileRequest {
    QString title;
    QString proposedPath;
    QString filter;
    QString defaultSuffix;
    bool confirmReplace = true;
    bool operator==(const SaveFileRequest&) const = default;
};

/// @brief Everything the windows ask of the desktop. The program uses DesktopPlatform; tests
/// put a recording one in its place, so no test shows a box, opens a viewer or depends on the
/// folder it runs from.
class Platform {
  public:
    virtual ~Platform() = default;

    /// A modal message box with one OK button; returns when the user has closed it.
    virtual void ShowMessage(const QString& text, const QString& title) = 0;
    /// The folder that holds the program's own file.
    virtual QString ProgramFolder() const = 0;
    /// The folder the scale list is exported to (it may not exist yet); empty when the user has
    /// none.
    virtual QString ExportFolder() const = 0;
    /// The shell's default action for a file, a web address or a mail link; reports nothing.
    virtual void OpenWithShell(const QUrl& target) = 0;
    /// Clears the clipboard and puts plain text on it.
    virtual void SetClipboardText(const QString& text) = 0;
    /// Activates the Arabic (Saudi Arabia) keyboard layout "00000401" where the desktop has one.
    virtual void ActivateArabicKeyboardLayout() = 0;
    /// Asks where to save a file in the system's save dialog, which opens at the proposed file
    /// and, when asked to, asks before it replaces one; the path chosen, or empty when the
    /// dialog was cancelled.
    virtual QString AskSavePath(const SaveFileRequest& request) = 0;
    /// Ends the program at once.
    virtual void EndProgram() = 0;
    /// Asks the user for a printer in the system's print dialog and, unless the dialog is
    /// cancelled, paints the document's pages on it; `paintPages` answers whether it could.
    /// Where no printer is set up, no dialog is shown. The dialog offers no printing to a file:
    /// a PDF is saved by the window, through the save dialog.
    virtual PrintOutcome Print(const QString& title,
                               const std::function<bool(QPagedPaintDevice&)>& paintPages) = 0;
};

/// The title of a message box given none of its own.
inline QString ApplicationTitle() { return QStringLiteral("Nuvaro"); }

}  // namespace nuvaro
