#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>

namespace nuvaro {

/// @brief Shows where the keyboard is in a window, whatever the style draws: a line two pixels
/// wide around the control that has the focus, a little outside it, in dark blue where it
/// passes over light colours and in white over dark ones.
class FocusRing final : public QWidget {
  public:
    explicit FocusRing(QWidget* window);

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Follow(QWidget* focus);
    void PlaceAroundTarget();

    QPointer<QWidget> m_target;
    QImage m_line;
};

}  // namespace nuvaro
