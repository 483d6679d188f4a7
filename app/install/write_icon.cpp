// Writes the program's icon, drawn by the program itself, for the desktop: a PNG at each size
// into FOLDER/<size>x<size>/apps/nuvaro.png, and FOLDER/scalable/apps/nuvaro.svg.
#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include "ui/common/pictures.h"

int main(int argc, char* argv[]) {
    if (argc != 2) return 2;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    for (const int size : nuvaro::kIconSizes) {
        const QString apps = QStringLiteral("%1x%1/apps").arg(size);
        if (!folder.mkpath(apps)) return 1;
        if (!nuvaro::ProgramIconPixmap(size).save(
                folder.filePath(apps + QStringLiteral("/nuvaro.png")))) {
            return 1;
        }
    }
    if (!folder.mkpath(QStringLiteral("scalable/apps"))) return 1;
    QFile svg(folder.filePath(QStringLiteral("scalable/apps/nuvaro.svg")));
    if (!svg.open(QIODevice::WriteOnly)) return 1;
    return svg.write(nuvaro::ProgramIconSvg().toUtf8()) > 0 ? 0 : 1;
}
