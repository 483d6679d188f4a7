// Writes the program's icon, drawn by the program itself, for the desktop: a PNG at each size
// into FOLDER/<size>x<size>/apps/nuvaro.png, and FOLDER/scalable/apps/nuvaro.svg; given an ICO
// file as well, the same sizes in it for Windows.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QtEndian>

#include "ui/common/pictures.h"

namespace {

// An ICO file of PNG images, one at each size: a directory of entries, then the images.
bool WriteIco(const QString& file) {
    QList<QByteArray> images;
    for (const int size : nuvaro::kIconSizes) {
        QByteArray png;
        QBuffer buffer(&png);
        if (!buffer.open(QIODevice::WriteOnly) ||
            !nuvaro::ProgramIconPixmap(size).save(&buffer, "PNG")) {
            return false;
        }
        images << png;
    }
    QByteArray ico;
    const auto put16 = [&ico](quint16 value) {
        const quint16 little = qToLittleEndian(value);
        ico.append(reinterpret_cast<const char*>(&little), 2);
    };
    const auto put32 = [&ico](quint32 value) {
        const quint32 little = qToLittleEndian(value);
        ico.append(reinterpret_cast<const char*>(&little), 4);
    };
    constexpr int kHeader = 6;
    constexpr int kEntry = 16;
    put16(0);  // reserved
    put16(1);  // an icon, not a cursor
    put16(static_cast<quint16>(images.size()));
    auto offset = static_cast<quint32>(kHeader + kEntry * images.size());
    for (qsizetype i = 0; i < images.size(); ++i) {
        const int size = nuvaro::kIconSizes[i];
        const auto side = static_cast<char>(size >= 256 ? 0 : size);  // 0 stands for 256
        ico.append(side).append(side).append('\0').append('\0');      // no palette, reserved
        put16(1);                                                     // colour planes
        put16(32);                                                    // bits a pixel
        put32(static_cast<quint32>(images[i].size()));
        put32(offset);
        offset += static_cast<quint32>(images[i].size());
    }
    for (const QByteArray& image : images) ico += image;
    QFile out(file);
    return out.open(QIODevice::WriteOnly) && out.write(ico) == ico.size();
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2 && argc != 3) return 2;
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
    if (svg.write(nuvaro::ProgramIconSvg().toUtf8()) <= 0) return 1;
    return argc == 2 || WriteIco(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
}
