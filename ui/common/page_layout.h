#pragma once

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class QPagedPaintDevice;

namespace nuvaro {

/// @brief What stands at the foot of every page: the program's name, "صفحة N من M" and the
/// date the page was printed.
struct PageFooter {
    QString programName;
    QDate printed;
};

/// @brief The rows of a scale list a page holds; a longer level goes on over more pages.
inline constexpr int kRowsPerPage = 50;

/// @brief A scale list on A4 pages, right to left: the heading, the column captions on every
/// page, the rows (TAB-joined, as the list shows them) with every field right-aligned in its
/// column, and the footer.
void PaintScaleList(QPagedPaintDevice& device, const QString& heading, const QStringList& captions,
                    const QStringList& rows, const PageFooter& footer);

/// @brief A statement on one A4 page: the heading, the caption and value of each detail box in
/// two columns, then, where a calculation was made, its heading and its sentence; the footer.
void PaintStatement(QPagedPaintDevice& device, const QString& heading,
                    const QList<QPair<QString, QString>>& details, const QString& resultHeading,
                    const QString& resultSentence, const PageFooter& footer);

}  // namespace nuvaro
