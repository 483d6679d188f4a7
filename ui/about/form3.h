#pragma once

#include <QWidget>
#include <memory>

namespace Ui {
class Form3;
}

namespace nuvaro {

class Platform;
class WindowNavigator;

/// @brief The about window, with a link to the web site and one that starts a mail.
class Form3 final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Form3)

  public:
    Form3(Platform& platform, WindowNavigator& navigator, QWidget* parent = nullptr);
    ~Form3() override;

  private:
    void GoBack();

    std::unique_ptr<Ui::Form3> m_ui;
    Platform& m_platform;
    WindowNavigator& m_navigator;
};

}  // namespace nuvaro
