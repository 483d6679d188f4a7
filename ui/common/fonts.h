#pragma once

#include <QFont>
#include <QHash>
#include <QObject>
#include <QString>

namespace nuvaro {

/// @brief Where a family named by the windows is not installed (any Linux desktop), a free
/// font with Arabic letters of the same kind stands in for it.
void InstallFontSubstitutes();

/// @brief While it lives, a widget's font that names a family the stand-ins serve, missing
/// here, names the installed stand-in itself from the moment it is set: Qt then finds the
/// same font at once, without first searching the system's fallbacks for the missing family.
class StandInFamilies final : public QObject {
  public:
    StandInFamilies();

    /// @brief `font`, naming the stand-in where its family is missing here.
    [[nodiscard]] QFont Resolved(const QFont& font) const;

    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QHash<QString, QString> m_standIns;  // missing family, folded to lower case -> stand-in
};

}  // namespace nuvaro
