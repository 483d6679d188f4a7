#pragma once

#include "ui/common/window_navigator.h"

namespace nuvaro {

class Platform;
struct ProgramState;

/// @brief Builds each window afresh when it is shown; the windows delete themselves on close.
class ProgramNavigator final : public WindowNavigator {
  public:
    ProgramNavigator(Platform& platform, ProgramState& program);

    bool ShowMainWindow() override;
    void ShowContractorsWindow() override;
    void ShowAboutWindow() override;

  private:
    Platform& m_platform;
    ProgramState& m_program;
};

}  // namespace nuvaro
