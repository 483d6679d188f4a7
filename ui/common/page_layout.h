#pragma once

#include <QDate>
#include <QList>
#include <QString>

class QPagedPaintDevice;

namespace nuvaro {

class LevelRows;

/// @brief What stands at the foot of every page: the program's name, "صفحة N من M" and the
/// date the page was printed.
struct PageFooter {
    QString programName;
    QDate printed;
};

/// @brief The footer of the program's pages printed today.
PageFooter ProgramFooter();

/// @brief A caption as the window shows it, under the caption of its group where it has one
/// ("الانتداب" over "داخلي" and "خارجي"); neighbours of one group share one group caption.
struct PageCaption {
    QString text;
    QString group;
};

/// @brief The rows of a scale list a page holds; a longer level goes on over more pages.
inline constexpr int kRowsPerPage = 50;

/// @brief A scale list on A4 pages, right to left: the heading, the column captions (one per
/// list column, the first at the right) on every page, each row's fields one to a column
/// whatever they hold, right-aligned, and the footer. False when the device could not be
/// painted on.
bool PaintScaleList(QPagedPaintDevice& device, const QString& heading,
                    const QList<PageCaption>& captions, const LevelRows& rows,
                    const PageFooter& footer);

/// @brief One line of a statement: its caption and the value beside it, and under the value
/// the amount in words ("فقط … ريال لا غير") and the rule it came from, in words and in
/// figures, where it has them.
struct StatementDetail {
    PageCaption caption;
    QString value;
    QString inWords = {};
    QString rule = {};
    QString figures = {};
};

/// @brief What a statement page shows: the heading, the detail boxes in the window's order,
/// and, where a calculation was made, its heading, its sentence and how it was reached: the
/// lines of the calculation sheet and where its figures came from.
struct StatementPage {
    QString heading;
    QList<StatementDetail> details;
    QString resultHeading = {};
    QString resultSentence = {};
    QList<StatementDetail> calculation = {};
    QString source = {};
};

/// @brief A statement on one A4 page: the heading, each detail's value right beside its
/// caption as in the window with its words and its rule under it, the result, the
/// calculation sheet, and the footer. False when the device could not be painted on.
bool PaintStatement(QPagedPaintDevice& device, const StatementPage& statement,
                    const PageFooter& footer);

}  // namespace nuvaro
