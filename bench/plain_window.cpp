// Yardstick programs of their own, linked with Qt Widgets alone: one shows a plain window of
// the main window's size, the other the same window with one Arabic label, which makes Qt set
// up its fonts and shape Arabic as the program must. Each runs until it is ended from outside.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char* argv[]) {
    const QApplication application(argc, argv);
    QWidget window;
    window.resize(652, 409);
#ifdef NUVARO_ARABIC_LABEL
    QLabel label(QStringLiteral("سلم رواتب المعلمين"), &window);
    label.move(300, 40);
#endif
    window.show();
    return QApplication::exec();
}
