#include "ui/common/tabbed_row_delegate.h"

#include <QApplication>
#include <QPainter>
#include <QTextOption>

namespace nuvaro {
namespace {

constexpr int kInnerMargin = 4;  // pixels

}  // namespace

TabbedRowDelegate::TabbedRowDelegate(int tabDistance, QObject* parent)
    : QStyledItemDelegate(parent), m_tabDistance(tabDistance) {}

void TabbedRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QString text = item.text;
    item.text.clear();
    const QStyle* style = item.widget ? item.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);

    QTextOption layout;
    layout.setTabStopDistance(m_tabDistance);
    layout.setTextDirection(item.direction);
    layout.setWrapMode(QTextOption::NoWrap);
    layout.setAlignment(QStyle::visualAlignment(item.direction, Qt::AlignLeft) | Qt::AlignVCenter);
    const bool selected = item.state.testFlag(QStyle::State_Selected);
    painter->save();
    painter->setFont(item.font);
    painter->setPen(item.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    // A few pixels between the list's border and the first field, as between the fields.
    const QRect textBox = style->subElementRect(QStyle::SE_ItemViewItemText, &item, item.widget);
    const bool rightToLeft = item.direction == Qt::RightToLeft;
    painter->drawText(
        textBox.adjusted(rightToLeft ? 0 : kInnerMargin, 0, rightToLeft ? -kInnerMargin : 0, 0),
        text, layout);
    painter->restore();
}

QSize TabbedRowDelegate::sizeHint(const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    const QString text = index.data(Qt::DisplayRole).toString();
    const QFontMetrics metrics(option.font);
    size.setWidth(metrics.size(Qt::TextExpandTabs, text, m_tabDistance).width() + 8 + kInnerMargin);
    return size;
}

}  // namespace nuvaro
