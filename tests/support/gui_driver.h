#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QTest>
#include <QWidget>
#include <string>

#include "tests/support/scale_fixture.h"

namespace nuvaro::testing {

/// The named child of a window, failing the test when it is missing.
template <typename T>
T* Child(QWidget* window, const char* name) {
    T* child = window->findChild<T*>(QString::fromLatin1(name));
    if (!child) qFatal("no control named %s", name);
    return child;
}

/// Picks an item from a combo box's drop-down list as a user does: opens the list, moves to
/// the item and presses Enter.
inline bool PickItem(QComboBox* combo, const QString& text) {
    const int index = combo->findText(text, Qt::MatchExactly);
    if (index < 0 || !combo->isEnabled() || !combo->isVisible()) return false;
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    view->setCurrentIndex(view->model()->index(index, combo->modelColumn()));
    QTest::keyClick(view, Qt::Key_Return);
    return true;
}

/// The named control that has the keyboard focus (a pick list, not its edit field).
inline QString FocusName() {
    QWidget* focus = QApplication::focusWidget();
    while (focus && focus->objectName().isEmpty()) focus = focus->parentWidget();
    return focus ? focus->objectName() : QString();
}

/// Where the Tab key takes the focus, press by press, from the window's focus until it comes
/// round again: the window is made active first, as a user's click would.
inline QStringList TabWalk(QWidget* window) {
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window)) return {QStringLiteral("(not active)")};
    const QString first = FocusName();
    QStringList stops{first};
    for (int press = 0; press < 100; ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (FocusName() == first) return stops;
        stops << FocusName();
    }
    return stops;
}

/// Types a text key by key, whatever its letters.
inline void TypeText(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        const char latin = c.toLatin1();
        const Qt::Key key = c.isDigit() && latin ? static_cast<Qt::Key>(Qt::Key_0 + (latin - '0'))
                                                 : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, widget, key, QString(c), Qt::NoModifier);
    }
}

/// Writes a scale file of ASCII records (job, level, degree, base, net, and a tag that marks
/// the display fields) with CR LF line ends.
struct FixtureRecord {
    QString job, level, degree, base, net, tag;
};

inline QByteArray ScaleBytes(const QList<FixtureRecord>& records) {
    std::string bytes;
    for (const auto& r : records) {
        bytes += Record(r.job.toStdString(), r.level.toStdString(), r.degree.toStdString(),
                        r.base.toStdString(), r.net.toStdString(), r.tag.toStdString());
    }
    return QByteArray::fromStdString(bytes);
}

/// The whole file, or nothing where it cannot be read.
inline QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) qFatal("cannot write fixture");
    file.write(bytes);
}

}  // namespace nuvaro::testing
