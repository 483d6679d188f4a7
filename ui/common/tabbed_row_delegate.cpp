#include "ui/common/tabbed_row_delegate.h"

#include <QApplication>
#include <QPainter>
#include <QTextOption>
#include <algorithm>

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
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QFontMetrics metrics(item.font);
    const int width =
        metrics.size(Qt::TextExpandTabs, item.text, m_tabDistance).width() + 8 + kInnerMargin;
    // The height is the style's for one line in the list's font, whatever the line holds, and
    // is measured on one character, as laying out the whole row again would cost; unless the
    // row needs a character of another font, whose line may be taller.
    const bool oneFont = std::all_of(item.text.cbegin(), item.text.cend(),
                                     [&](QChar c) { return metrics.inFont(c); });
    if (oneFont) item.text = QStringLiteral("0");
    const QStyle* style = item.widget ? item.widget->style() : QApplication::style();
    return {width,
            style->sizeFromContents(QStyle::CT_ItemViewItem, &item, QSize(), item.widget).height()};
}

}  // namespace nuvaro
