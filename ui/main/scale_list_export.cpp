#include "ui/main/scale_list_export.h"

#include <QBuffer>
#include <QDir>
#include <QPdfWriter>
#include <QUrl>

#include "scale/list_export.h"
#include "scale/user_text.h"
#include "ui/common/platform.h"
#include "ui/common/qt_text.h"

namespace nuvaro {

QByteArray ExportFileBytes(const QString& text) {
    return QByteArray::fromStdString(UserTextFileBytes(ToUtf8(text)));
}

QString DescribeExportFault(ExportFault fault, const QString& path) {
    const QString shown = QDir::toNativeSeparators(path);
    if (fault == ExportFault::CannotWrite) return QStringLiteral("تعذرت الكتابة في الملف ") + shown;
    return QStringLiteral("تعذر إنشاء الملف ") + shown;
}

namespace {

const QString kSorry = QStringLiteral("عفوا");

}  // namespace

std::optional<QString> ExportFolderFile(Platform& platform, const QString& fileName) {
    const QString folder = platform.ExportFolder();
    if (folder.isEmpty()) {
        platform.ShowMessage(QStringLiteral("لم يعرف مجلد المستندات لهذا المستخدم، فلم يكتب الملف"),
                             kSorry);
        return std::nullopt;
    }
    QDir().mkpath(folder);  // a failure shows as the file's own
    return QDir(folder).filePath(fileName);
}

bool SaveExportFile(Platform& platform, const QString& path, const QByteArray& bytes) {
    const auto fault = WriteExportFile(
        ToPath(path), std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (fault) platform.ShowMessage(DescribeExportFault(*fault, path), kSorry);
    return !fault;
}

void SavePdfDocument(Platform& platform, const QString& path, const QString& name,
                     const PagePainter& paint) {
    // The pages are painted whole in memory, then saved as the text export is.
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    bool painted = false;
    {
        QPdfWriter writer(&buffer);
        writer.setCreator(QStringLiteral("نوفارو"));
        writer.setTitle(name);
        painted = paint(writer);
    }
    if (!painted || pdf.isEmpty()) {
        return platform.ShowMessage(DescribeExportFault(ExportFault::CannotWrite, path), kSorry);
    }
    if (!SaveExportFile(platform, path, pdf)) return;
    platform.ShowMessage(
        QStringLiteral("تم حفظ ملف PDF باسم ") + name + QStringLiteral(" في مجلد المستندات"),
        ApplicationTitle());
    platform.OpenWithShell(QUrl::fromLocalFile(path));
}

}  // namespace nuvaro
