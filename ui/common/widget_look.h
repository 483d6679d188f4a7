#pragma once

#include <QColor>
#include <QLabel>
#include <QPalette>
#include <QWidget>

namespace nuvaro {

/// @brief The layouts place controls in twips, fifteen to a pixel.
inline constexpr int kTwipsPerPixel = 15;
constexpr int Pixels(int twips) { return twips / kTwipsPerPixel; }

/// @brief A window of the program: deleted when it is closed (it is built afresh each time it
/// is shown), with its border flags, the size of its layout, and its place given in twips.
inline void SetUpWindow(QWidget* window, Qt::WindowFlags flags, int leftTwips, int topTwips) {
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowFlags(flags);
    // A tool window would not keep the program running, yet the about window is at times its
    // only one.
    window->setAttribute(Qt::WA_QuitOnClose);
    window->setFixedSize(window->size());
    window->move(Pixels(leftTwips), Pixels(topTwips));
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

/// @brief A screen reader announces a control by the caption that stands beside it: as its
/// name, and (where combo boxes are named by the label they are labelled by) as its label.
inline void NameAfterCaption(QWidget* control, QLabel* caption) {
    control->setAccessibleName(caption->text().trimmed());
    caption->setBuddy(control);
}

/// @brief A label marked auto-size grows to hold its whole text in the font actually used,
/// from the edge its reading direction starts at; it never shrinks below its designed box.
inline void FitToText(QLabel* label) {
    const QSize wanted = label->sizeHint().expandedTo(label->size());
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
