#pragma once

#include <QAccessibleWidget>
#include <QColor>
#include <QComboBox>
#include <QLabel>
#include <QPalette>
#include <QStyle>
#include <QTextDocument>
#include <QWidget>
#include <utility>

#include "ui/common/focus_ring.h"
#include "ui/common/option_marks.h"

namespace nuvaro {

/// @brief The layouts place controls in twips, fifteen to a pixel.
inline constexpr int kTwipsPerPixel = 15;
constexpr int Pixels(int twips) { return twips / kTwipsPerPixel; }

/// @brief Wherever the layout fixes a background colour (on a widget or on the frame it lies
/// in), it fixes the text colour too: black where it names none, so no desktop palette puts
/// light text on a pale background the layout chose.
inline void FixTextOnFixedBackgrounds(QWidget* window) {
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* widget : widgets) {
        QPalette palette = widget->palette();
        bool changed = false;
        // A pick list draws its arrow in the button text colour over its field's background.
        const QPalette::ColorRole arrow =
            qobject_cast<QComboBox*>(widget) ? QPalette::ButtonText : QPalette::NoRole;
        for (const auto& [background, text] :
             {std::pair{QPalette::Window, QPalette::WindowText},
              std::pair{QPalette::Base, QPalette::Text}, std::pair{QPalette::Base, arrow},
              std::pair{QPalette::Button, QPalette::ButtonText}}) {
            if (text == QPalette::NoRole) continue;
            if (!palette.isBrushSet(QPalette::Active, background) ||
                palette.isBrushSet(QPalette::Active, text)) {
                continue;
            }
            palette.setColor(QPalette::Active, text, Qt::black);
            palette.setColor(QPalette::Inactive, text, Qt::black);
            palette.setColor(QPalette::Disabled, text, QColor(96, 96, 96));
            changed = true;
        }
        if (changed) widget->setPalette(palette);
    }
}

/// @brief A screen reader meets each window of the program as a window.
inline QAccessibleInterface* AccessibleWindows(const QString& /*className*/, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget || !widget->isWindow() || !widget->property("nuvaroWindow").toBool()) {
        return nullptr;
    }
    return new QAccessibleWidget(widget, QAccessible::Window);
}

/// @brief A window of the program: deleted when it is closed (it is built afresh each time it
/// is shown), with its border flags, the size of its layout, and its place given in twips.
inline void SetUpWindow(QWidget* window, Qt::WindowFlags flags, int leftTwips, int topTwips) {
    static const bool accessible = (QAccessible::installFactory(AccessibleWindows), true);
    static_cast<void>(accessible);
    window->setProperty("nuvaroWindow", true);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowFlags(flags);
    // A tool window would not keep the program running, yet the about window is at times its
    // only one.
    window->setAttribute(Qt::WA_QuitOnClose);
    window->setFixedSize(window->size());
    window->move(Pixels(leftTwips), Pixels(topTwips));
    FixTextOnFixedBackgrounds(window);
    DrawOptionMarksLikeCaptions(window);
    new FocusRing(window);
}

/// @brief Paints one colour role of a widget in every state.
inline void SetColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

inline void SetUnderline(QWidget* widget, bool underline) {
    QFont font = widget->font();
    font.setUnderline(underline);
    widget->setFont(font);
}

/// @brief A screen reader announces a control by the caption that stands beside it, as its name.
/// Only a new name is set: each setting tells the screen reader again.
inline void NameAfter(QWidget* control, const QLabel* caption) {
    const QString name = caption->text().trimmed();
    if (control->accessibleName() != name) control->setAccessibleName(name);
}

/// @brief As NameAfter, and (where combo boxes are named by the label they are labelled by) the
/// caption becomes the control's label.
inline void NameAfterCaption(QWidget* control, QLabel* caption) {
    NameAfter(control, caption);
    if (caption->buddy() != control) caption->setBuddy(control);
}

/// @brief A label's whole line stays readable in its designed box: where the text is wider, the
/// label's font gets smaller, down to six points, and grows back for a shorter text.
inline void ShrinkToFit(QLabel* label) {
    if (!label->property("nuvaroDesignedFont").isValid()) {
        label->setProperty("nuvaroDesignedFont", label->font());
    }
    QFont font = label->property("nuvaroDesignedFont").value<QFont>();
    const int width = label->contentsRect().width();
    while (font.pointSizeF() > 6 && QFontMetrics(font).horizontalAdvance(label->text()) > width) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
    }
    label->setFont(font);
}

/// @brief The size QLabel::sizeHint() gives a label, laid out once: for a plain text on one line
/// QLabel lays the text out three times over (for its size, its least width and its height),
/// all alike. Any other label is asked itself.
inline QSize TextSize(QLabel* label) {
    label->ensurePolished();  // as QLabel does first: the style may give it another font
    const QString text = label->text();
    const bool plain = label->textFormat() == Qt::PlainText ||
                       (label->textFormat() == Qt::AutoText && !Qt::mightBeRichText(text));
    const bool selectable =
        label->textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    if (!plain || selectable || label->wordWrap() || text.isEmpty() || text.contains(u'&') ||
        !label->pixmap().isNull() || label->margin() != 0 || label->indent() >= 0 ||
        label->frameWidth() != 0 || label->minimumWidth() > 0) {
        return label->sizeHint();
    }
    const QMargins margins = label->contentsMargins();
    const int horizontal = margins.left() + margins.right();
    const int vertical = margins.top() + margins.bottom();
    // QLabel's own measure: its alignment as the text reads, not centred (centring would round
    // the size), in a box 2,000 pixels wide.
    const Qt::Alignment align = QStyle::visualAlignment(
        text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight, label->alignment());
    const QRect box = label->fontMetrics().boundingRect(
        0, 0, 2000 - horizontal, 2000,
        static_cast<int>(align & ~(Qt::AlignVCenter | Qt::AlignHCenter)), text);
    return QSize(box.width() + horizontal, box.height() + vertical)
        .expandedTo(label->minimumSize());
}

/// @brief A label marked auto-size grows to hold its whole text in the font actually used,
/// from the edge its reading direction starts at; it never shrinks below its designed box.
inline void FitToText(QLabel* label) {
    const QSize wanted = TextSize(label).expandedTo(label->size());
    QRect box = label->geometry();
    if (label->layoutDirection() == Qt::RightToLeft) {
        box.setLeft(box.right() + 1 - wanted.width());
    } else {
        box.setWidth(wanted.width());
    }
    box.setHeight(wanted.height());
    label->setGeometry(box);
}

/// @brief FitToText for every label of a window whose layout marks it auto-size.
inline void FitAutoSizeLabels(QWidget* window) {
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (label->property("autoSize").toBool()) FitToText(label);
    }
}

}  // namespace nuvaro
