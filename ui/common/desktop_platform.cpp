#include "ui/common/desktop_platform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTabWidget>

#include "ui/common/focus_ring.h"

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

void DesktopPlatform::SetClipboardText(const QString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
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
