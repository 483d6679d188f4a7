/*
 * Makes a document's print and PDF actions, puts actions into a widget's context menu, and prints
 * with a message when that fails. The actions belong to the owner widget and the menu only lists
 * them. Dialog and painting are left to Platform::Print, whose outcome decides what is said.
 */
#include "ui/common/document_actions.h"

#include <QAction>
#include <QMenu>
#include <QShortcut>
#include <QWidget>

#include "ui/common/platform.h"

namespace nuvaro {

DocumentActions MakeDocumentActions(QWidget* owner, const char* printName, const char* pdfName,
                                    const std::function<void()>& print,
                                    const std::function<void()>& savePdf) {
    const auto action = [owner](const char* name, const QString& text,
                                const std::function<void()>& handler) {
        auto* created = new QAction(text, owner);
        created->setObjectName(QString::fromLatin1(name));
        // With the owner as context, the handler is no longer called once the owner is gone.
        QObject::connect(created, &QAction::triggered, owner, handler);
        return created;
    };
    return {action(printName, QStringLiteral("طباعة…"), print),
            action(pdfName, QStringLiteral("حفظ بصيغة PDF"), savePdf)};
}

void OfferContextMenu(QWidget* widget, const QList<QAction*>& actions,
                      const std::function<void()>& beforeOpening) {
    // One menu per owner for the window's life: a menu made anew at each request is, from its
    // second opening on, one a screen reader neither reads nor announces.
    auto* menu = new QMenu(widget);
    menu->setObjectName(widget->objectName() + QStringLiteral("Menu"));
    menu->setLayoutDirection(Qt::RightToLeft);
    menu->addActions(actions);
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(widget, &QWidget::customContextMenuRequested, menu,
                     [widget, menu, beforeOpening](QPoint at) {
                         // Runs before the menu appears, so that changes to the actions show in
                         // it. It must hold a function, as calling an empty one throws.
                         beforeOpening();
                         menu->popup(widget->mapToGlobal(at));
                     });
    auto* shortcut = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), widget);
    // The keys work only while this widget itself has the focus, so several widgets in a window
    // can each have them.
    shortcut->setContext(Qt::WidgetShortcut);
    QObject::connect(shortcut, &QShortcut::activated, widget, [widget] {
        // Takes the same path as a right click. The point is in the widget's own coordinates: 99,
        // 49 for one of 200 by 100.
        emit widget->customContextMenuRequested(widget->rect().center());
    });
}

void PrintDocument(Platform& platform, const QString& title, const PagePainter& paint) {
    const QString sorry = QStringLiteral("عفوا");
    switch (platform.Print(title, paint)) {
        case PrintOutcome::NoPrinter:
            return platform.ShowMessage(
                QStringLiteral("لا توجد طابعة معرفة على هذا الجهاز، ويمكنك الحفظ بصيغة PDF"),
                sorry);
        case PrintOutcome::Failed:
            return platform.ShowMessage(QStringLiteral("تعذرت الطباعة"), sorry);
        // Success and the user's own cancelling need no message.
        case PrintOutcome::Printed:
        case PrintOutcome::Cancelled:
            return;
    }
}

}  // namespace nuvaro
