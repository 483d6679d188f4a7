#pragma once

#include <QList>
#include <QString>
#include <functional>

class QAction;
class QPagedPaintDevice;
class QWidget;

namespace nuvaro {

class Platform;

/// @brief Paints a document's pages; false when the device could not be painted on.
using PagePainter = std::function<bool(QPagedPaintDevice&)>;

/// @brief The two things a document's menu offers: "طباعة…" and "حفظ بصيغة PDF", named for
/// the tests as `printName` and `pdfName`.
struct DocumentActions {
    QAction* print;
    QAction* savePdf;
};

DocumentActions MakeDocumentActions(QWidget* owner, const char* printName, const char* pdfName,
                                    const std::function<void()>& print,
                                    const std::function<void()>& savePdf);

/// @brief A context menu of these actions on `widget`, by right click, the Menu key or
/// Shift+F10; `beforeOpening` runs each time it opens.
void OfferContextMenu(QWidget* widget, const QList<QAction*>& actions,
                      const std::function<void()>& beforeOpening);

/// @brief Prints through the system's print dialog, and tells the user when no printer is set
/// up or the printer failed.
void PrintDocument(Platform& platform, const QString& title, const PagePainter& paint);

}  // namespace nuvaro
