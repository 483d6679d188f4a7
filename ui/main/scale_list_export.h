#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "ui/common/document_actions.h"

namespace nuvaro {

enum class ExportFault;
class Platform;

/// @brief The bytes of the export file: the system's 8-bit code page on Windows (Windows-1256
/// on an Arabic system) where it holds every character, else UTF-8 after a byte-order mark;
/// UTF-8 elsewhere.
QByteArray ExportFileBytes(const QString& text);

/// @brief Why an export file was not saved, in words for the user, naming its path.
QString DescribeExportFault(ExportFault fault, const QString& path);

/// @brief The path of a file of this name in the export folder, which is made when missing;
/// none, with the message said, when the account has no documents folder.
std::optional<QString> ExportFolderFile(Platform& platform, const QString& fileName);

/// @brief Saves the bytes whole under `path`, or tells the user why not.
bool SaveExportFile(Platform& platform, const QString& path, const QByteArray& bytes);

/// @brief Paints a document as a PDF in memory and saves it under `path`; then says so with
/// its `name` and opens it, or tells the user why not.
void SavePdfDocument(Platform& platform, const QString& path, const QString& name,
                     const PagePainter& paint);

}  // namespace nuvaro
