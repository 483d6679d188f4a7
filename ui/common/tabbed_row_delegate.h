#pragma once

#include <QStyledItemDelegate>
#include <vector>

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
    struct FontProbe {
        QFont font;
        // The font its rows of plain numbers are drawn in: without text shaping where that
        // draws them the same. Kept, it keeps its font engine, which a font made anew for each
        // row would look up again once the font cache has let it go.
        QFont plainNumbersFont;
    };

    /// A row of plain numbers skips text shaping where its font draws them the same without.
    void SkipNeedlessShaping(QStyleOptionViewItem& item) const;

    int m_tabDistance;
    mutable std::vector<FontProbe> m_probes;  // of the fonts rows were drawn or measured in
};

}  // namespace nuvaro
