#include <QApplication>

#include "ui/common/desktop_platform.h"
#include "ui/windows/program.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const nuvaro::ProgramLook look;
    nuvaro::DesktopPlatform platform;
    return nuvaro::RunProgram(platform);
}
