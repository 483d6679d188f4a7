#pragma once

#include <QGroupBox>

namespace nuvaro {

/// @brief A frame drawn as the layouts draw one: its inside in the frame's own colour, one
/// etched line all round, and the caption on the top line, at the edge the frame reads from.
class LayoutFrame final : public QGroupBox {
    Q_OBJECT

  public:
    explicit LayoutFrame(QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace nuvaro
