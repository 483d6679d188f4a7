#include "ui/main/scale_list_export.h"

#include <QDir>
#include <QStringEncoder>

#include "scale/list_export.h"

namespace nuvaro {

QByteArray ExportFileBytes(const QString& text) {
    // Qt's system encoding is the ANSI code page on Windows and UTF-8 everywhere else.
    QStringEncoder encoder(QStringEncoder::System);
    return encoder.encode(text);
}

QString DescribeExportFault(ExportFault fault, const QString& path) {
    const QString shown = QDir::toNativeSeparators(path);
    if (fault == ExportFault::CannotWrite) return QStringLiteral("تعذرت الكتابة في الملف ") + shown;
    return QStringLiteral("تعذر إنشاء الملف ") + shown;
}

}  // namespace nuvaro
