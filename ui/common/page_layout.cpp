/*
 * Paints scale lists and statements onto a paged device, right to left. Both painters fix the page
 * layout first, begin the painter, and then work downwards with a running `top`, while the footer
 * is placed from the page's bottom. Sizes come from the metrics of the font set on the painter at
 * that moment, so the order of font changes and measurements matters throughout.
 */
#include "ui/common/page_layout.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextOption>
#include <algorithm>

#include "scale/queries.h"
#include "ui/common/qt_text.h"

namespace nuvaro {
namespace {

// The windows' own fonts; where they are not installed, the stand-ins do for them.
QFont PageFont(int points, bool bold = false) {
    QFont font(QStringLiteral("MS Sans Serif"), points);
    font.setBold(bold);
    return font;
}

// Text read right to left, placed by the given edge of its box whatever the direction.
QTextOption RightToLeft(Qt::Alignment alignment) {
    QTextOption option(alignment | Qt::AlignAbsolute | Qt::AlignVCenter);
    option.setTextDirection(Qt::RightToLeft);
    option.setWrapMode(QTextOption::WordWrap);
    return option;
}

// One line of text that stays inside its box: what does not fit ends in an ellipsis.
void PaintCell(QPainter& painter, const QRectF& box, const QString& text, Qt::Alignment alignment) {
    QTextOption option = RightToLeft(alignment);
    option.setWrapMode(QTextOption::NoWrap);
    // The text is measured in the painter's current font, so the caller sets the font before the
    // call.
    const QString shown =
        painter.fontMetrics().elidedText(text, Qt::ElideRight, static_cast<int>(box.width()));
    painter.drawText(box, shown, option);
}

// A4 portrait, with the margins every page keeps, in the device's own units.
QRectF StartPages(QPagedPaintDevice& device) {
    // The layout is set before a painter begins on the device, so that the first page has it too.
    // The width and height read afterwards are those inside the margins, hence the origin at 0, 0.
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
    return QRectF(0, 0, device.width(), device.height());
}

void PaintFooter(QPainter& painter, const QRectF& page, const PageFooter& footer, int number,
                 int count) {
    painter.setFont(PageFont(9));
    const qreal height = painter.fontMetrics().height() * 1.5;
    const QRectF line(page.left(), page.bottom() - height, page.width(), height);
    painter.drawLine(line.topLeft(), line.topRight());
    const qreal third = line.width() / 3;
    // Thirds are counted from the left: 0 holds the date, 1 the page number and 2 the program's
    // name.
    const auto part = [&](int index) {
        return QRectF(line.left() + third * index, line.top(), third, line.height());
    };
    painter.drawText(part(2), footer.programName, RightToLeft(Qt::AlignRight));
    painter.drawText(part(1), QStringLiteral("صفحة %1 من %2").arg(number).arg(count),
                     RightToLeft(Qt::AlignHCenter));
    painter.drawText(part(0), footer.printed.toString(Qt::ISODate), RightToLeft(Qt::AlignLeft));
}

qreal PaintHeading(QPainter& painter, const QRectF& page, const QString& heading) {
    // This font stays set on the painter after the return, so callers choose their own before
    // painting on.
    painter.setFont(PageFont(14, true));
    const QRectF box(page.left(), page.top(), page.width(), painter.fontMetrics().height() * 2);
    painter.drawText(box, heading, RightToLeft(Qt::AlignHCenter));
    return box.bottom();
}

bool HasGroups(const QList<PageCaption>& captions) {
    return std::any_of(captions.begin(), captions.end(),
                       [](const PageCaption& caption) { return !caption.group.isEmpty(); });
}

}  // namespace

PageFooter ProgramFooter() { return {QStringLiteral("نوفارو"), QDate::currentDate()}; }

bool PaintScaleList(QPagedPaintDevice& device, const QString& heading,
                    const QList<PageCaption>& captions, const LevelRows& rows,
                    const PageFooter& footer) {
    const QRectF page = StartPages(device);
    QPainter painter;
    // The painter is begun by hand, not in its constructor, so that a refusal can be returned.
    if (!painter.begin(&device)) return false;
    const auto rowCount = static_cast<qsizetype>(rows.size());
    // Rounds up: 120 rows give (120 + 49) / 50 = 3 pages. An empty level gives 0, raised to 1, so
    // its heading, captions and footer are still printed.
    const int pages = std::max(1, static_cast<int>((rowCount + kRowsPerPage - 1) / kRowsPerPage));
    // The smaller count keeps the index inside both captions and kListColumns.
    const auto columns = std::min<qsizetype>(captions.size(), kListColumns.size());
    // The first caption stands at the right edge, as the list reads right to left.
    const qreal column = page.width() / static_cast<qreal>(std::max<qsizetype>(1, columns));
    // Columns are counted from the right. On a page 600 wide with six columns, column 0 covers 500
    // to 600, and a span of two from column 1 covers 300 to 500.
    const auto cell = [&](qreal top, qreal height, qsizetype first, qsizetype count = 1) {
        return QRectF(page.right() - column * static_cast<qreal>(first + count), top,
                      column * static_cast<qreal>(count), height);
    };
    const int captionLines = HasGroups(captions) ? 2 : 1;
    for (int number = 1; number <= pages; ++number) {
        // Beginning the painter has already opened the first page.
        if (number > 1) device.newPage();
        qreal top = PaintHeading(painter, page, heading);
        painter.setFont(PageFont(10, true));
        // Fifty rows and the captions fit between the heading and the footer.
        const qreal footerHeight = painter.fontMetrics().height() * 2;
        // Rows take 1.4 text heights where there is room, and shrink where there is not. With 1040
        // units left and two caption lines, a row is at most 1040 / 52 = 20 high.
        const qreal rowHeight =
            std::min(painter.fontMetrics().height() * 1.4,
                     (page.bottom() - footerHeight - top) / (kRowsPerPage + captionLines));
        if (captionLines == 2) {
            // A group's caption spans its columns, with a line under it.
            for (qsizetype first = 0; first < columns;) {
                // Finds the run of neighbours with the same group. Groups "", A, A, "" give runs
                // of 1, 2 and 1; the empty ones paint nothing but still move `first` on.
                qsizetype count = 1;
                while (first + count < columns &&
                       captions[first + count].group == captions[first].group) {
                    ++count;
                }
                if (!captions[first].group.isEmpty()) {
                    const QRectF box = cell(top, rowHeight, first, count);
                    PaintCell(painter, box, captions[first].group, Qt::AlignHCenter);
                    painter.drawLine(box.bottomLeft(), box.bottomRight());
                }
                first += count;
            }
            // The line of group captions is used up even over columns without a group, so the
            // column captions stay level.
            top += rowHeight;
        }
        for (qsizetype i = 0; i < columns; ++i) {
            PaintCell(painter, cell(top, rowHeight, i), captions[i].text, Qt::AlignRight);
        }
        top += rowHeight;
        painter.drawLine(QPointF(page.left(), top), QPointF(page.right(), top));
        painter.setFont(PageFont(10));
        // Page 3 starts at row 100. The last page stops at rowCount, which may leave it part
        // empty.
        const qsizetype first = static_cast<qsizetype>(number - 1) * kRowsPerPage;
        for (qsizetype r = first; r < std::min<qsizetype>(rowCount, first + kRowsPerPage); ++r) {
            for (qsizetype i = 0; i < columns; ++i) {
                const auto text = rows.Text(static_cast<std::size_t>(r),
                                            kListColumns[static_cast<std::size_t>(i)]);
                PaintCell(painter, cell(top, rowHeight, i), ToQString(text), Qt::AlignRight);
            }
            top += rowHeight;
        }
        PaintFooter(painter, page, footer, number, pages);
    }
    return painter.end();
}

bool PaintStatement(QPagedPaintDevice& device, const StatementPage& statement,
                    const PageFooter& footer) {
    const QRectF page = StartPages(device);
    QPainter painter;
    if (!painter.begin(&device)) return false;
    qreal top = PaintHeading(painter, page, statement.heading) + painter.fontMetrics().height();
    // The working font of the statement. The lambdas below that switch to another font set this
    // one again before they end, since rowHeight and the caption widths are measured in it.
    painter.setFont(PageFont(11));
    const qreal rowHeight = painter.fontMetrics().height() * 1.6;
    const qreal blank = painter.fontMetrics().horizontalAdvance(u' ');
    const qreal indent = blank * 4;
    // A line under a value: its words or its rule, in a smaller hand, from the value's edge to
    // the page's and on over as many lines as it takes.
    const auto paintUnder = [&](const QString& text, qreal right) {
        // A detail without words, rule or figures takes no height for them.
        if (text.isEmpty()) return;
        painter.setFont(PageFont(9));
        QTextOption option(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignTop);
        option.setTextDirection(Qt::RightToLeft);
        option.setWrapMode(QTextOption::WordWrap);
        const QRectF box(page.left(), top, right - page.left(), page.bottom() - top);
        // The height is that of the wrapped text, measured in the smaller font and never less than
        // one line. It moves `top`, which the lambdas share, so whatever follows starts below the
        // last wrapped line.
        const qreal height = std::max(painter.boundingRect(box, text, option).height(),
                                      painter.fontMetrics().height() * 1.0);
        painter.drawText(box, text, option);
        painter.setFont(PageFont(11));
        top += height + painter.fontMetrics().height() * 0.3;
    };
    // The captions of a part stand in one column at the right edge, as wide as the widest,
    // and each value right beside its own, as the boxes stand beside theirs in the window.
    const auto paintLines = [&](const QList<StatementDetail>& lines) {
        // The width is taken over the whole list, not group by group, so that values under one
        // indent line up.
        qreal captionWidth = 0;
        for (const StatementDetail& detail : lines) {
            captionWidth = std::max<qreal>(
                captionWidth, painter.fontMetrics().horizontalAdvance(detail.caption.text));
        }
        captionWidth += blank * 2;
        const qreal valueWidth = page.width() / 3;
        QString group;
        for (const StatementDetail& detail : lines) {
            // A group's caption is painted where the group changes. Starting from an empty group,
            // leading lines without one get no caption, and going back to an empty group only ends
            // the indent.
            if (detail.caption.group != group) {
                group = detail.caption.group;
                if (!group.isEmpty()) {
                    painter.setFont(PageFont(11, true));
                    PaintCell(painter, QRectF(page.left(), top, page.width(), rowHeight), group,
                              Qt::AlignRight);
                    painter.setFont(PageFont(11));
                    top += rowHeight;
                }
            }
            // On a page 900 wide with captions 200 wide and an indent of 20, the caption covers
            // 680 to 880 and the value 380 to 680.
            const qreal right = page.right() - (group.isEmpty() ? 0 : indent);
            const QRectF caption(right - captionWidth, top, captionWidth, rowHeight);
            PaintCell(painter, caption, detail.caption.text, Qt::AlignRight);
            PaintCell(painter, QRectF(caption.left() - valueWidth, top, valueWidth, rowHeight),
                      detail.value, Qt::AlignRight);
            top += rowHeight;
            // caption.left() is the value's right edge, so these lines start under the value. Each
            // call moves `top` down for the next.
            paintUnder(detail.inWords, caption.left());
            paintUnder(detail.rule, caption.left());
            paintUnder(detail.figures, caption.left());
        }
    };
    const auto paintHeading = [&](const QString& heading) {
        top += rowHeight;
        painter.setFont(PageFont(12, true));
        painter.drawText(QRectF(page.left(), top, page.width(), rowHeight), heading,
                         RightToLeft(Qt::AlignRight));
        top += rowHeight;
        painter.setFont(PageFont(11));
    };
    paintLines(statement.details);
    if (!statement.resultHeading.isEmpty()) {
        paintHeading(statement.resultHeading);
        // Three rows are kept for the sentence however short it is, so what follows starts at the
        // same distance.
        const QRectF sentence(page.left(), top, page.width(), rowHeight * 3);
        painter.drawText(sentence, statement.resultSentence, RightToLeft(Qt::AlignRight));
        top = sentence.bottom();
    }
    if (!statement.calculation.isEmpty()) {
        paintHeading(QStringLiteral("طريقة الحساب"));
        paintLines(statement.calculation);
        top += rowHeight / 2;
        // The source belongs to no single value, so it runs from the page's right edge over the
        // full width.
        paintUnder(statement.source, page.right());
    }
    // A statement opens no further page, so it is numbered 1 of 1.
    PaintFooter(painter, page, footer, 1, 1);
    return painter.end();
}

}  // namespace nuvaro
