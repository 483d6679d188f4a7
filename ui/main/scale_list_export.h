#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace nuvaro {

enum class ExportVariant { File, Clipboard };

/// @brief The shown scale as text: the title between parentheses, 41 hyphens, an empty line,
/// the nine column captions each followed by its separator, and the list rows, every line
/// ended by CR LF. The file separates the captions by TABs, the clipboard by blanks.
QString ExportText(const QString& title, const QStringList& captions, const QStringList& rows,
                   ExportVariant variant);

/// @brief The bytes of the export file: the system's 8-bit code page on Windows (Windows-1256
/// on an Arabic system), UTF-8 elsewhere.
QByteArray ExportFileBytes(const QString& text);

/// @brief Whether a typed export name stays a plain file name inside the export folder.
bool IsPlainFileName(const QString& name);

}  // namespace nuvaro
