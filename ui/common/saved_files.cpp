/*
 * Turns the outcome of saving a file into Arabic sentences for the user, and carries a PDF from
 * the save dialog to the opened file. SavePdfDocument asks for a path, paints into memory, hands
 * the bytes to SaveExportFile, and on success says where the file lies and opens it.
 * SaveExportFile does the writing and shows its own message on failure, so callers only need its
 * answer. The failure messages share one sentence, whose reason is worked out after the event from
 * the fault and from the folder and disk as they then stand. Everything shown or asked goes
 * through Platform.
 */
#include "ui/common/saved_files.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPdfWriter>
#include <QStorageInfo>
#include <QUrl>

#include "scale/list_export.h"
#include "scale/system_calls.h"
#include "scale/wording.h"
#include "ui/common/platform.h"
#include "ui/common/qt_text.h"

namespace nuvaro {

namespace {

// The title of the failure boxes; the message of a saved PDF takes ApplicationTitle() instead.
const QString kSorry = QStringLiteral("عفوا");

// The longest file name most disks hold, in the units of the system's own names.
constexpr std::size_t kLongestFileName = 255;

bool SameFolder(const QString& a, const QString& b) {
#ifdef Q_OS_WIN
    constexpr Qt::CaseSensitivity kLetterCase = Qt::CaseInsensitive;
#else
    constexpr Qt::CaseSensitivity kLetterCase = Qt::CaseSensitive;
#endif
    if (QString::compare(a, b, kLetterCase) == 0) return true;
    // The same folder by another way, a link to it say.
    const QString real = QFileInfo(a).canonicalFilePath();
    // A path that does not exist has an empty canonical path, so without the first test two
    // different missing folders would count as the same one.
    return !real.isEmpty() && real == QFileInfo(b).canonicalFilePath();
}

// The reason in words, from what the writer met and what the folder is like now.
QString RefusalReason(ExportFault fault, const QString& path, qsizetype size) {
    const QFileInfo file(path);
    // These two faults concern what already stands under the name, so they are answered before the
    // folder and the disk are looked at.
    if (fault == ExportFault::NotAFile) {
        return file.isDir() ? QStringLiteral("يوجد مجلد بهذا الاسم")
                            : QStringLiteral("يوجد بهذا الاسم ما ليس ملفا عاديا");
    }
    if (fault == ExportFault::ReadOnly) {
        return QStringLiteral("الملف الموجود بهذا الاسم للقراءة فقط");
    }
    const QString folder = file.absolutePath();
    // From here the first obstacle found is the reason given, whichever of the remaining faults
    // came in; the fault itself decides only when none is found.
    if (!QFileInfo(folder).isDir()) return QStringLiteral("المجلد غير موجود");
    const QStorageInfo disk(folder);
    if (disk.isValid() && disk.isReadOnly()) return QStringLiteral("القرص للقراءة فقط");
    if (!MayWriteIn(ToPath(folder))) {
        return QStringLiteral("المجلد للقراءة فقط أو لا يسمح لك بالكتابة فيه");
    }
    // The native form counts UTF-16 units on Windows and bytes elsewhere: a name of 128 Arabic
    // letters is 128 units there, but 256 bytes in UTF-8, over the limit of 255.
    if (ToPath(file.fileName()).native().size() > kLongestFileName) {
        return QStringLiteral("الاسم أطول مما يحمله القرص");
    }
    if (disk.isValid() && disk.bytesAvailable() < size) {
        return QStringLiteral("لا مكان له على القرص");
    }
    // The first two cases have returned above and stand here so that the switch names them;
    // CannotCreate goes on to the general sentence at the end.
    switch (fault) {
        case ExportFault::NotAFile:
        case ExportFault::ReadOnly:
        case ExportFault::CannotCreate:
            break;
        case ExportFault::CannotWrite:
            return QStringLiteral("لم يكتب كاملا، فلعل القرص امتلأ أو جاوز الملف الحجم المسموح به");
        case ExportFault::CannotReplace:
            return QStringLiteral(
                "تعذر أن يحل الملف الجديد محل الملف الموجود، فلعله مفتوح في برنامج آخر");
    }
    return QStringLiteral("تعذر إنشاء ملف جديد في المجلد");
}

// "The file … in … was not saved: " and the reason.
QString NotSavedMessage(const QString& path, const QString& documents, const QString& reason) {
    const QFileInfo file(path);
    return QStringLiteral("لم يحفظ الملف ") + LeftToRightIsolate(file.fileName()) +
           FolderPhrase(file.absolutePath(), documents) + QStringLiteral(": ") + reason;
}

}  // namespace

QString FolderPhrase(const QString& folder, const QString& documents) {
    const QString clean = QDir::cleanPath(QDir::fromNativeSeparators(folder));
    // Only the root itself matches: "C:" by its length of 2, "C:/" by the comparison; "C:/Data"
    // goes on to the tests below.
    const bool driveC = clean.startsWith(QStringLiteral("c:"), Qt::CaseInsensitive) &&
                        (clean.size() == 2 || clean == clean.left(2) + QStringLiteral("/"));
    if (driveC) return QStringLiteral(" على محرك السي");
    if (!documents.isEmpty() &&
        SameFolder(clean, QDir::cleanPath(QDir::fromNativeSeparators(documents)))) {
        return QStringLiteral(" في مجلد المستندات");
    }
    // The folder is shown as it was passed in, not in its cleaned form, with the system's own
    // separators.
    return QStringLiteral(" في المجلد ") + LeftToRightIsolate(QDir::toNativeSeparators(folder));
}

QString DescribeExportFault(ExportFault fault, const QString& path, const QString& documents,
                            qsizetype size) {
    return NotSavedMessage(path, documents, RefusalReason(fault, path, size));
}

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
    // The length goes along with the pointer, so zero bytes inside a PDF do not cut it short.
    const auto fault = WriteExportFile(
        ToPath(path), std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (fault) {
        platform.ShowMessage(
            DescribeExportFault(*fault, path, platform.ExportFolder(), bytes.size()), kSorry);
    }
    return !fault;
}

QString YearsInName(std::size_t years) {
    return QStringLiteral("، ") + ToQString(CountOf(years, CountedNoun::Year, Language::Arabic));
}

void SavePdfDocument(Platform& platform, const QString& proposedName, const PagePainter& paint) {
    const QString pdfName = proposedName + QStringLiteral(".pdf");
    const QString documents = platform.ExportFolder();
    // The dialog opens in the documents folder, made when missing; without one, where it will.
    if (!documents.isEmpty()) QDir().mkpath(documents);
    const QString path = platform.AskSavePath(
        {.title = QStringLiteral("حفظ بصيغة PDF"),
         .proposedPath = documents.isEmpty() ? pdfName : QDir(documents).filePath(pdfName),
         .filter = QStringLiteral("ملفات PDF (*.pdf)"),
         .defaultSuffix = QStringLiteral("pdf"),
         .confirmReplace = true});
    // A cancelled dialog ends here, before any page is painted, though the documents folder may
    // already have been made.
    if (path.isEmpty()) return;
    // The pages are painted whole in memory, then saved as the text export is.
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    bool painted = false;
    {
        // The block ends the writer before its bytes are read below, and while the buffer it
        // writes to still exists.
        QPdfWriter writer(&buffer);
        writer.setCreator(QStringLiteral("نوفارو"));
        writer.setTitle(proposedName);
        painted = paint(writer);
    }
    // Nothing has touched the chosen path yet, so a file already there survives a failed painting.
    if (!painted || pdf.isEmpty()) {
        return platform.ShowMessage(
            NotSavedMessage(path, documents, QStringLiteral("تعذر رسم صفحاته")), kSorry);
    }
    if (!SaveExportFile(platform, path, pdf)) return;
    const QFileInfo saved(path);
    platform.ShowMessage(QStringLiteral("تم حفظ ملف PDF باسم ") +
                             LeftToRightIsolate(saved.fileName()) +
                             FolderPhrase(saved.absolutePath(), documents),
                         ApplicationTitle());
    // ShowMessage returns once the user has closed the box, so the viewer opens only after that.
    platform.OpenWithShell(QUrl::fromLocalFile(path));
}

}  // namespace nuvaro
