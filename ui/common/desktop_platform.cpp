/*
 * Shows the program's messages and its save and print dialogs, fills the clipboard and ends the
 * event loop. While a save or print dialog is open, a WholeArabicCaptions object filters the
 * application's events and corrects the captions of Qt windows as they are polished and shown.
 * Print goes from the check for a printer to the dialog and then to the caller's painter, and each
 * place where it can stop has its own PrintOutcome.
 */
#include "ui/common/desktop_platform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>

#include "ui/common/focus_ring.h"

namespace nuvaro {

void DesktopPlatform::ShowMessage(const QString& text, const QString& title) {
    QMessageBox box(QMessageBox::NoIcon, title,
                    QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")),
                    QMessageBox::NoButton, QApplication::activeWindow());
    box.setLayoutDirection(Qt::RightToLeft);
    // The box starts with no button, so this is its only one: it takes Enter as the default, and
    // Escape as the sole choice.
    box.setDefaultButton(box.addButton(QStringLiteral("موافق"), QMessageBox::AcceptRole));
    // The box owns the ring and deletes it. It is made before exec so that it hears of the first
    // focus change.
    new FocusRing(&box);
    box.exec();
}

void DesktopPlatform::SetClipboardText(const QString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
}

QString DesktopPlatform::AskSavePath(const SaveFileRequest& request) {
    // Declared before the dialog, so that it is already watching when the dialog shows and goes
    // only after it.
    const WholeArabicCaptions captions;
    QFileDialog dialog(QApplication::activeWindow(), request.title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(request.filter);
    dialog.setDefaultSuffix(request.defaultSuffix);
    // The option is the reverse of the request: confirmReplace true keeps the question about an
    // existing file.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmReplace);
    dialog.setOption(QFileDialog::DontUseNativeDialog, !UsesSystemFileDialog());
    const QFileInfo proposed(request.proposedPath);
    // For "/home/a/x.pdf" the dialog opens in /home/a and proposes x.pdf; for a bare "x.pdf" the
    // folder is left to the dialog.
    if (proposed.isAbsolute()) dialog.setDirectory(proposed.absolutePath());
    dialog.selectFile(proposed.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

// This only tells the event loop to stop with code 0; the call returns and the caller's remaining
// lines still run.
void DesktopPlatform::EndProgram() { QCoreApplication::exit(0); }

PrintOutcome DesktopPlatform::Print(const QString& title,
                                    const std::function<bool(QPagedPaintDevice&)>& paintPages) {
    // Asked first, so that the user is not shown a dialog with nothing to choose.
    if (QPrinterInfo::availablePrinterNames().isEmpty()) return PrintOutcome::NoPrinter;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(title);
    if (!AskForPrinter(printer)) return PrintOutcome::Cancelled;
    // The printer's state is read after the painting, since an error may arise there even when the
    // painter returns true.
    if (!paintPages(printer) || printer.printerState() == QPrinter::Error) {
        return PrintOutcome::Failed;
    }
    return PrintOutcome::Printed;
}

namespace {

// A mnemonic's "&" taken out of a right-to-left caption; "&&" stays one "&".
QString WithoutMnemonic(const QString& caption) {
    // Other captions come back untouched, so a Latin "&Save" keeps its keyboard mnemonic.
    if (!caption.isRightToLeft() || !caption.contains(u'&')) return caption;
    QString whole;
    whole.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&') {
            // The length is tested first, so a "&" at the very end is dropped without reading past
            // the caption.
            if (i + 1 < caption.size() && caption[i + 1] == u'&') whole += caption[++i];
            continue;
        }
        whole += caption[i];
    }
    return whole;
}

// Room for the caption beside the icon that a desktop may give a dialog's button.
void MakeRoomForCaption(QAbstractButton* button) {
    // iconSize has a width even without an icon, hence the test. A caption of 60 pixels, an icon
    // of 16 and an average letter of 7 need 60 + 16 + 28 = 104; a wider minimum is left alone.
    const int icon = button->icon().isNull() ? 0 : button->iconSize().width();
    const int needed = button->fontMetrics().horizontalAdvance(button->text()) + icon +
                       button->fontMetrics().averageCharWidth() * 4;
    if (button->minimumWidth() < needed) button->setMinimumWidth(needed);
}

void MakeCaptionsWhole(QWidget& window) {
    // Qt's Arabic "ألغِ" reads as a word cut short; the program's own buttons speak in nouns.
    for (auto* buttons : window.findChildren<QDialogButtonBox*>()) {
        // Null when the box has no cancel button. The text is replaced before the loop over all
        // buttons, which then measures the new caption.
        QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel);
        if (cancel && cancel->text().isRightToLeft()) cancel->setText(QStringLiteral("إلغاء"));
    }
    for (auto* button : window.findChildren<QAbstractButton*>()) {
        button->setText(WithoutMnemonic(button->text()));
        MakeRoomForCaption(button);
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

// The button that shows the print dialog's options below the printer, and its caption with an
// arrow pointing down while they are hidden, up while they show. Qt's ">>" points sideways,
// mirrored right to left, while the options open below.
QPushButton* OptionsButton(const QPrintDialog& dialog) {
    for (auto* buttons : dialog.findChildren<QDialogButtonBox*>()) {
        for (QAbstractButton* button : buttons->buttons()) {
            auto* push = qobject_cast<QPushButton*>(button);
            // Known by its role, because its caption is translated and its arrow changes. When
            // there is none, AskForPrinter leaves the arrow out.
            if (push && buttons->buttonRole(button) == QDialogButtonBox::ResetRole) return push;
        }
    }
    return nullptr;
}

void PointOptionsArrow(const QPrintDialog& dialog, QPushButton* options) {
    const auto* tabs = dialog.findChild<QTabWidget*>();
    // isVisibleTo answers as if the dialog were already showing, which the first call needs, as it
    // comes before exec.
    const bool shown = tabs && tabs->isVisibleTo(&dialog);
    QString caption = WithoutMnemonic(options->text());
    // The old arrow goes before the new one is added; otherwise each click would add another.
    caption.remove(QRegularExpression(QStringLiteral("\\s*(>>|<<|▼|▲)\\s*$")));
    options->setText(caption + (shown ? QStringLiteral(" ▲") : QStringLiteral(" ▼")));
    MakeRoomForCaption(options);
}

}  // namespace

bool AskForPrinter(QPrinter& printer) {
    const WholeArabicCaptions captions;
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    dialog.setLayoutDirection(Qt::RightToLeft);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    if (QPushButton* options = OptionsButton(dialog)) {
        PointOptionsArrow(dialog, options);
        // After the dialog's own handler, which shows or hides the options and sets its text.
        QObject::connect(options, &QPushButton::clicked, &dialog,
                         [&dialog, options] { PointOptionsArrow(dialog, options); });
    }
    return dialog.exec() == QDialog::Accepted;
}

WholeArabicCaptions::WholeArabicCaptions() {
    // On the application object the filter sees the events of every window in its thread, so the
    // application must exist before this object and outlive it.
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
        // Only windows are handled, since MakeCaptionsWhole finds the controls inside them itself.
        if (widget->isWindow()) MakeCaptionsWhole(*widget);
    }
    // False lets the event go on to its widget, which still has to polish or show itself.
    return false;
}

}  // namespace nuvaro
