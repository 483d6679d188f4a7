#pragma once

#include <QTranslator>
#include <memory>

#include "ui/common/fonts.h"

namespace nuvaro {

class Platform;

/// @brief The program's name, icon, Qt's own texts in Arabic and the stand-in fonts, set on the
/// application for as long as this lives.
class ProgramLook {
  public:
    ProgramLook();
    ~ProgramLook();
    Q_DISABLE_COPY_MOVE(ProgramLook)

  private:
    QTranslator m_qtTexts;
    std::unique_ptr<QObject> m_largeIcons;
    StandInFamilies m_standIns;
};

/// @brief Loads Qt's own texts in Arabic into `texts`; false where they are not installed.
bool LoadQtArabicTexts(QTranslator& texts);

/// @brief Shows the main window and runs until the program ends; the exit status.
int RunProgram(Platform& platform);

/// @brief Deletes the windows still open when the program ends at once. Only windows of their
/// own: a combo box's drop-down list is a window too, but its combo box deletes it.
void DeleteRemainingWindows();

}  // namespace nuvaro
