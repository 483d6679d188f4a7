#include "ui/common/page_layout.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextOption>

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

// A4 portrait, with the margins every page keeps, in the device's own units.
QRectF StartPages(QPagedPaintDevice& device) {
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
    const auto part = [&](int index) {
        return QRectF(line.left() + third * index, line.top(), third, line.height());
    };
    painter.drawText(part(2), footer.programName, RightToLeft(Qt::AlignRight));
    painter.drawText(part(1), QStringLiteral("صفحة %1 من %2").arg(number).arg(count),
                     RightToLeft(Qt::AlignHCenter));
    painter.drawText(part(0), footer.printed.toString(Qt::ISODate), RightToLeft(Qt::AlignLeft));
}

qreal PaintHeading(QPainter& painter, const QRectF& page, const QString& heading) {
    painter.setFont(PageFont(14, true));
    const QRectF box(page.left(), page.top(), page.width(), painter.fontMetrics().height() * 2);
    painter.drawText(box, heading, RightToLeft(Qt::AlignHCenter));
    return box.bottom();
}

}  // namespace

void PaintScaleList(QPagedPaintDevice& device, const QString& heading, const QStringList& captions,
                    const QStringList& rows, const PageFooter& footer) {
    const QRectF page = StartPages(device);
    QPainter painter(&device);
    const int pages =
        std::max<int>(1, static_cast<int>((rows.size() + kRowsPerPage - 1) / kRowsPerPage));
    // The first caption stands at the right edge, as the list reads right to left.
    const qreal column = page.width() / static_cast<qreal>(std::max<qsizetype>(1, captions.size()));
    const auto cell = [&](qreal top, qreal height, qsizetype index) {
        return QRectF(page.right() - column * static_cast<qreal>(index + 1), top, column, height);
    };
    for (int number = 1; number <= pages; ++number) {
        if (number > 1) device.newPage();
        qreal top = PaintHeading(painter, page, heading);
        painter.setFont(PageFont(10, true));
        // Fifty rows and the captions fit between the heading and the footer.
        const qreal footerHeight = painter.fontMetrics().height() * 2;
        const qreal rowHeight = std::min(painter.fontMetrics().height() * 1.4,
                                         (page.bottom() - footerHeight - top) / (kRowsPerPage + 1));
        for (qsizetype i = 0; i < captions.size(); ++i) {
            painter.drawText(cell(top, rowHeight, i), captions[i], RightToLeft(Qt::AlignRight));
        }
        top += rowHeight;
        painter.drawLine(QPointF(page.left(), top), QPointF(page.right(), top));
        painter.setFont(PageFont(10));
        const qsizetype first = static_cast<qsizetype>(number - 1) * kRowsPerPage;
        for (qsizetype r = first; r < std::min<qsizetype>(rows.size(), first + kRowsPerPage); ++r) {
            const QStringList fields = rows[r].split(QLatin1Char('\t'));
            for (qsizetype i = 0; i < fields.size(); ++i) {
                painter.drawText(cell(top, rowHeight, i), fields[i], RightToLeft(Qt::AlignRight));
            }
            top += rowHeight;
        }
        PaintFooter(painter, page, footer, number, pages);
    }
}

void PaintStatement(QPagedPaintDevice& device, const QString& heading,
                    const QList<QPair<QString, QString>>& details, const QString& resultHeading,
                    const QString& resultSentence, const PageFooter& footer) {
    const QRectF page = StartPages(device);
    QPainter painter(&device);
    qreal top = PaintHeading(painter, page, heading) + painter.fontMetrics().height();
    painter.setFont(PageFont(11));
    const qreal rowHeight = painter.fontMetrics().height() * 1.6;
    const qreal half = page.width() / 2;
    for (const auto& [caption, value] : details) {
        painter.drawText(QRectF(page.left() + half, top, half, rowHeight), caption,
                         RightToLeft(Qt::AlignRight));
        painter.drawText(QRectF(page.left(), top, half, rowHeight), value,
                         RightToLeft(Qt::AlignRight));
        top += rowHeight;
    }
    if (!resultHeading.isEmpty()) {
        top += rowHeight;
        painter.setFont(PageFont(12, true));
        painter.drawText(QRectF(page.left(), top, page.width(), rowHeight), resultHeading,
                         RightToLeft(Qt::AlignRight));
        top += rowHeight;
        painter.setFont(PageFont(11));
        painter.drawText(QRectF(page.left(), top, page.width(), rowHeight * 3), resultSentence,
                         RightToLeft(Qt::AlignRight));
    }
    PaintFooter(painter, page, footer, 1, 1);
}

}  // namespace nuvaro
