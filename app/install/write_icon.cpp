// Writes the program's icon, drawn by the program itself, as a PNG file for the desktop entry.
#include <QGuiApplication>

#include "ui/common/pictures.h"

int main(int argc, char* argv[]) {
    if (argc != 2) return 2;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    return nuvaro::ProgramIcon().pixmap(32, 32).save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
