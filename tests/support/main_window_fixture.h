#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QRadioButton>
#include <memory>

#include "tests/support/fake_navigator.h"
#include "tests/support/gui_driver.h"
#include "tests/support/program_folder.h"
#include "tests/support/recording_platform.h"
#include "ui/common/program_state.h"
#include "ui/main/form1.h"

namespace nuvaro::testing {

// Teacher levels 1 and 2, one employee level, the three staff levels and one worker level.
inline QList<FixtureRecord> StandardScale() {
    return {
        {"1", "1", "1", "4000", "3800", "a"},   {"1", "1", "2", "4150", "3940", "b"},
        {"1", "1", "3", "4300", "4080", "c"},   {"1", "2", "1", "4600", "4350", "d"},
        {"2", "1", "1", "2500", "2400", "e"},   {"3", "31", "1", "2200", "2100", "s1"},
        {"3", "32", "1", "2300", "2200", "s2"}, {"3", "33", "1", "2400", "2300", "s3"},
        {"4", "2", "1", "1800", "1700", "w"},
    };
}

/// A main window on a scale file of its own in a temporary program folder, with the recording
/// platform; every message it shows must be taken by the test.
class MainWindowFixture {
  public:
    MainWindowFixture() : platform(folder.path() + "/program", folder.path() + "/export") {
        QDir(folder.path()).mkpath("program");
        QDir(folder.path()).mkpath("export");
    }
    ~MainWindowFixture() { delete window; }

    QString ScaleFile() const { return platform.ProgramFolder() + "/awa"; }
    void WriteScale(const QList<FixtureRecord>& records) {
        WriteFile(ScaleFile(), ScaleBytes(records));
    }

    /// Builds, loads and shows a main window, and lets its activation check run.
    Form1* Open() {
        delete window;
        window = new Form1(platform, program, navigator);
        if (!window->Load()) return nullptr;
        window->show();
        if (!QTest::qWaitForWindowExposed(window)) return nullptr;
        QCoreApplication::processEvents();
        return window;
    }

    template <typename T>
    T* Get(const char* name) const {
        return Child<T>(window, name);
    }
    QString Text(const char* name) const {
        if (auto* label = window->findChild<QLabel*>(name)) return label->text();
        if (auto* box = window->findChild<QLineEdit*>(name)) return box->text();
        return Get<QComboBox>(name)->currentText();
    }
    bool Pick(const char* combo, const QString& item) {
        return PickItem(Get<QComboBox>(combo), item);
    }
    void Choose(const char* option) {
        QTest::mouseClick(Get<QRadioButton>(option), Qt::LeftButton);
    }
    QStringList ListRows() const {
        QStringList rows;
        const QAbstractItemModel* list = Get<QListView>("List1")->model();
        for (int i = 0; i < list->rowCount(); ++i) rows << list->index(i, 0).data().toString();
        return rows;
    }

    ProgramFolder folder;
    RecordingPlatform platform;
    ProgramState program;
    FakeNavigator navigator;
    QPointer<Form1> window;
};

}  // namespace nuvaro::testing
