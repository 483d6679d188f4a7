/*
 * Converts the text to UTF-8, has UserTextFileBytes choose the encoding, and returns the bytes.
 */
#include "ui/main/scale_list_export.h"

#include "scale/user_text.h"
#include "ui/common/qt_text.h"

namespace nuvaro {

QByteArray ExportFileBytes(const QString& text) {
    return QByteArray::fromStdString(UserTextFileBytes(ToUtf8(text)));
}

}  // namespace nuvaro
