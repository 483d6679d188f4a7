#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "ui/common/document_actions.h"

namespace nuvaro {

enum class ExportFault;
class Platform;

/// @brief Where a file of `folder` lies, as a message says it after the file's name: " على
/// محرك السي" at the root of drive C, " في مجلد المستندات" in the documents folder, and
/// " في المجلد " with the folder's path anywhere else.
QString FolderPhrase(const QString& folder, const QString& documents);

/// @brief Why a file of `size` bytes was not saved under `path`, in words for the user: its
/// name, its folder and the reason, read from the fault and the folder as it stands.
QString DescribeExportFault(ExportFault fault, const QString& path, const QString& documents,
                            qsizetype size);

/// @brief The path of a file of this name in the export folder, which is made when missing;
/// none, with the message said, when the account has no documents folder.
std::optional<QString> ExportFolderFile(Platform& platform, const QString& fileName);

/// @brief Saves the bytes whole under `path`, or tells the user why not.
bool SaveExportFile(Platform& platform, const QString& path, const QByteArray& bytes);

/// @brief The years a document's name ends with, after a comma: "، 20 سنة", "، سنتان".
QString YearsInName(std::size_t years);

/// @brief Asks where to save a document as PDF in the system's save dialog, which opens in the
/// documents folder with `proposedName` and ".pdf" and asks before it replaces a file; then
/// paints the pages whole in memory, saves them, says so and opens the file, or tells the user
/// why not. A cancelled dialog writes nothing.
void SavePdfDocument(Platform& platform, const QString& proposedName, const PagePainter& paint);

}  // namespace nuvaro
