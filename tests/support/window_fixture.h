#pragma once

#include <QTest>

#include "tests/support/fake_navigator.h"
#include "tests/support/recording_platform.h"

namespace nuvaro::testing {

/// The recording platform and the navigator a window under test is given, fresh for each test;
/// every message a window shows must be taken by the test.
class WindowFixture {
  protected:
    void StartTest() {
        m_platform = RecordingPlatform();
        m_navigator.calls.clear();
    }
    void EndTest() { QCOMPARE(m_platform.TakeMessages(), QList<RecordingPlatform::Message>{}); }

    RecordingPlatform m_platform;
    FakeNavigator m_navigator;
};

}  // namespace nuvaro::testing
