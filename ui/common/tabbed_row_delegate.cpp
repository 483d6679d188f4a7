#include "ui/common/tabbed_row_delegate.h"

#include <QApplication>
#include <QGlyphRun>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <array>
#include <tuple>
#include <vector>

namespace nuvaro {
namespace {

constexpr int kInnerMargin = 4;  // pixels
constexpr std::size_t kProbesKept = 8;
constexpr std::array kDirections{Qt::LeftToRight, Qt::RightToLeft};

// The characters of a plain number. Most rows hold nothing else, beside their TABs.
bool InPlainNumber(QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.');
}

QFont Unshaped(QFont font) {
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
    return font;
}

// Whether the font draws plain numbers glyph for glyph at the same places with text shaping
// and without: every pair of their characters side by side, laid out both ways in lines of
// either direction (a row is drawn right to left, and measured in its numbers' direction).
// Shaping costs most of a row's drawing, and a font may kern or substitute digits, as few do.
bool DrawsPlainNumbersUnshaped(const QFont& font) {
    const QString characters = QStringLiteral("0123456789.");
    QString pairs;
    for (const QChar first : characters) {
        for (const QChar second : characters) pairs.append(first).append(second);
    }
    // Each glyph where it stands; the runs may come in another order, as a full stop's at the
    // end of a right-to-left line does.
    const auto placedGlyphs = [&](const QFont& laidOutIn, Qt::LayoutDirection direction) {
        QTextLayout layout(pairs, laidOutIn);
        QTextOption option;
        option.setTextDirection(direction);
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        std::vector<std::tuple<qreal, qreal, quint32>> glyphs;
        for (const QGlyphRun& run : layout.glyphRuns()) {
            const QList<quint32> indexes = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            for (qsizetype i = 0; i < indexes.size(); ++i) {
                glyphs.emplace_back(positions[i].x(), positions[i].y(), indexes[i]);
            }
        }
        std::sort(glyphs.begin(), glyphs.end());
        return glyphs;
    };
    return std::all_of(kDirections.begin(), kDirections.end(), [&](Qt::LayoutDirection direction) {
        return placedGlyphs(font, direction) == placedGlyphs(Unshaped(font), direction);
    });
}

}  // namespace

TabbedRowDelegate::TabbedRowDelegate(int tabDistance, QObject* parent)
    : QStyledItemDelegate(parent), m_tabDistance(tabDistance) {}

void TabbedRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    SkipNeedlessShaping(item);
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
    SkipNeedlessShaping(item);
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

void TabbedRowDelegate::SkipNeedlessShaping(QStyleOptionViewItem& item) const {
    const bool plainNumbers = std::all_of(item.text.cbegin(), item.text.cend(), [](QChar c) {
        return InPlainNumber(c) || c == QLatin1Char('\t');
    });
    if (!plainNumbers) return;
    auto probe = std::find_if(m_probes.begin(), m_probes.end(),
                              [&](const FontProbe& each) { return each.font == item.font; });
    if (probe == m_probes.end()) {
        // A list meets a font or two in its life; a desktop that keeps changing fonts does
        // not grow this without end.
        if (m_probes.size() == kProbesKept) m_probes.clear();
        m_probes.push_back(
            {item.font, DrawsPlainNumbersUnshaped(item.font) ? Unshaped(item.font) : item.font});
        probe = m_probes.end() - 1;
    }
    item.font = probe->plainNumbersFont;
}

}  // namespace nuvaro
