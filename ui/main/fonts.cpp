/*
 * Registers with Qt a replacement for each listed font family the machine lacks, so that text
 * asking for a missing Tahoma can fall to DejaVu Sans Condensed.
 */
#include "fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace nuvaro {

void InstallFontSubstitutes() {
    const struct {
        const char* family;
        const char* standIn;
    } substitutes[] = {
        {"MS Sans Serif", "DejaVu Sans Condensed"},
        {"Tahoma", "DejaVu Sans Condensed"},
        {"Arial", "DejaVu Sans Condensed"},
        {"Traditional Arabic", "Amiri"},
    };
    // Qt's font database needs the application object, so this runs only after that is
    // constructed.
    const QStringList installed = QFontDatabase::families();
    for (const auto& substitute : substitutes) {
        // Case is ignored as in Qt's own family matching: an installed "tahoma" counts as Tahoma
        // and gets no substitute.
        if (!installed.contains(substitute.family, Qt::CaseInsensitive)) {
            QFont::insertSubstitution(substitute.family, substitute.standIn);
        }
    }
}

}  // namespace nuvaro
