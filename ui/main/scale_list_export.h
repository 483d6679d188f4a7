#pragma once

#include <QByteArray>
#include <QString>

namespace nuvaro {

enum class ExportFault;

/// @brief The bytes of the export file: the system's 8-bit code page on Windows (Windows-1256
/// on an Arabic system), UTF-8 elsewhere.
QByteArray ExportFileBytes(const QString& text);

/// @brief Why an export file was not saved, in words for the user, naming its path.
QString DescribeExportFault(ExportFault fault, const QString& path);

}  // namespace nuvaro
