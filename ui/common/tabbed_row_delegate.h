#pragma once

#include <QStyledItemDelegate>

namespace nuvaro {

/// @brief Draws a list row whose fields are separated by TABs in columns a fixed distance
/// apart, so that each field stands under its caption.
class TabbedRowDelegate final : public QStyledItemDelegate {
  public:
    TabbedRowDelegate(int tabDistance, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  private:
    int m_tabDistance;
};

}  // namespace nuvaro
