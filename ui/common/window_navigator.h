#pragma once

namespace nuvaro {

/// @brief Shows the program's windows, each built afresh. The windows hand over through it, so
/// the main window need not know the secondary ones.
class WindowNavigator {
  public:
    virtual ~WindowNavigator() = default;

    /// Shows a new main window after its start-up check; false when the program must end.
    virtual bool ShowMainWindow() = 0;
    virtual void ShowContractorsWindow() = 0;
    virtual void ShowAboutWindow() = 0;
};

}  // namespace nuvaro
