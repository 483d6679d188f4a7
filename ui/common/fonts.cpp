#include "ui/common/fonts.h"

#include <QFont>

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
    // A substitute is tried only when the family itself is not installed; asking the font
    // database which families are would load all of it at start-up.
    for (const auto& substitute : substitutes) {
        QFont::insertSubstitution(QString::fromLatin1(substitute.family),
                                  QString::fromLatin1(substitute.standIn));
    }
}

}  // namespace nuvaro
