#pragma once

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace nuvaro::testing {

/// A fresh folder for a test's program, removed with everything in it. The program refuses a
/// folder whose path names "temp", as Windows' own temporary folder does, so there the folder
/// lies in the account's cache instead.
class ProgramFolder : public QTemporaryDir {
  public:
    ProgramFolder() : QTemporaryDir(Parent() + QStringLiteral("/nuvaro-XXXXXX")) {}

  private:
    static QString Parent() {
        QString temporary = QDir::tempPath();
        if (!temporary.contains(QStringLiteral("temp"), Qt::CaseInsensitive)) return temporary;
        QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
        QDir().mkpath(cache);
        return cache;
    }
};

}  // namespace nuvaro::testing
