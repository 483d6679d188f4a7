/*
 * Stands in for the window navigator in tests: each request opens nothing and appends a word to
 * one list, which keeps their order.
 */
#pragma once

#include <QStringList>

#include "ui/common/window_navigator.h"

namespace nuvaro::testing {

class FakeNavigator final : public WindowNavigator {
  public:
    bool ShowMainWindow() override {
        calls << QStringLiteral("main");
        return true;
    }
    void ShowContractorsWindow() override { calls << QStringLiteral("contractors"); }
    void ShowAboutWindow() override { calls << QStringLiteral("about"); }

    QStringList calls;
};

}  // namespace nuvaro::testing
