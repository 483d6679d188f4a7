#pragma once

#include <QByteArray>
#include <QString>

namespace nuvaro {

/// @brief The bytes of the export file: the system's 8-bit code page on Windows (Windows-1256
/// on an Arabic system) where it holds every character, else UTF-8 after a byte-order mark;
/// UTF-8 elsewhere.
QByteArray ExportFileBytes(const QString& text);

}  // namespace nuvaro
