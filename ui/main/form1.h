#pragma once

#include <QDateTime>
#include <QStringList>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "scale/field.h"
#include "scale/record_rewrite.h"
#include "ui/common/document_actions.h"
#include "ui/main/level_scan_ahead.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPagedPaintDevice;

namespace Ui {
class Form1;
}

namespace nuvaro {

class Platform;
class WindowNavigator;
struct ProgramState;
class LevelModel;
class LevelRows;
struct ScaleRecord;
struct PageCaption;
struct StatementDetail;
struct ScanError;
enum class ExportVariant;
enum class ServiceBenefit;

/// @brief What the user has chosen: set by the job and level picks and by the lookups.
struct SelectionState {
    std::int16_t SelectedJob = 0;
    std::int16_t SelectedLevel = 0;
    std::int16_t SelectedDegree = 0;
};

/// @brief What a calculator worked from, as the screen showed it, kept for the statement of
/// its result.
struct ShownCalculation {
    ServiceBenefit benefit;
    double salary = 0;
    int years = 0;
    QString job;
    QString levelCaption;
    QString level;
    QString degree;
    QString salaryText;
    QString scaleFile;
    QDateTime scaleModified;
};

/// @brief The main window: the scale browser and the service-benefit calculators.
class Form1 final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Form1)

  public:
    Form1(Platform& platform, ProgramState& program, WindowNavigator& navigator,
          QWidget* parent = nullptr);
    ~Form1() override;

    /// The start-up check of the program's folder; false when the program must end.
    bool Load();

  protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    enum class SearchKey { Degree, BaseSalary, NetSalary };
    // The controls of the details frame, hidden at start, and the menus that print from them.
    struct DetailsPanel;

    /// The details panel, built into its frame the first time it is asked for.
    DetailsPanel& Details();
    const DetailsPanel& Details() const;
    /// Sets up a panel just made; Details() alone calls it.
    void BuildDetails(DetailsPanel& details);
    void ConnectHandlers();
    /// The tab order of the window's own controls, set before the details panel is built.
    void SetWindowTabOrder();
    /// Puts the details panel's controls into the window's tab order.
    void SetTabOrder();
    /// Names the window's controls after their captions, the details panel's too.
    void NameControlsAfterCaptions();
    /// As NameControlsAfterCaptions, for the controls built with the window alone.
    void NameWindowControlsAfterCaptions();
    void Activate();

    // Selection flow
    void PickJob();
    void PickLevel();
    void ChooseSearchType(SearchKey key);
    void ShowListView();
    void ShowDetailsView();
    SearchKey ChosenSearchKey() const;
    QComboBox* PickList(SearchKey key) const;
    /// Shows the pick list of a search key, in the details view, and hides the other two.
    void ShowPickListOf(SearchKey key);
    void ClearDetailBoxes();

    // Queries
    /// Shows a level's rows (none: no rows) in the pick lists and the list.
    void ShowLevel(const std::shared_ptr<LevelRows>& rows);
    void LoadDegreeLists();
    void FillList();
    void LookUp(SearchKey key);
    /// The detail boxes and the field each holds after a lookup by degree, the one state the
    /// rewrite writes back from.
    std::array<std::pair<QLineEdit*, Field>, kChangeableFields.size()> DetailBoxes() const;
    void FillDetailBoxes(const ScaleRecord& record, SearchKey key);
    void ShowSelectionCaption();
    /// The caption of the row on show and the result panel's heading and sentence.
    std::array<QLabel*, 3> StatementLines() const;
    void OfferStatementToKeyboard();
    void ShowScanError(const ScanError& error);

    // Calculators
    void CalculateAward();
    void CalculatePension();
    void CalculateLiquidation();
    bool RowOnShow(const QString& refusal);
    /// Writes an amount into its box; a salary too large to hold leaves the box empty and is
    /// refused with a message.
    bool ShowAmount(QLineEdit* box, double amount);
    void ShowResult(const QString& heading, const QColor& colour, const QString& sentence);
    void RememberCalculation(ServiceBenefit benefit, double salary, int years);

    // Export, copy, print and rewrite
    QList<PageCaption> ListCaptions() const;
    QString ListExportText(ExportVariant variant) const;
    /// Whether the typed export name will do for a file in the documents folder; when not,
    /// the message is said.
    bool ExportNameWillDo(const QString& name);
    void SetUpListPrinting();
    void SetUpStatementPrinting();
    void EnablePrinting();
    bool PaintList(QPagedPaintDevice& device) const;
    bool PaintShownStatement(QPagedPaintDevice& device) const;
    /// How the result on show was reached, line by line; none without a calculation.
    QList<StatementDetail> CalculationSheet() const;
    /// The name proposed for the statement's PDF: what it is, with its level, degree and years.
    QString StatementName() const;
    void SavePdf(const QString& name, bool (Form1::*paint)(QPagedPaintDevice&) const);
    void Print(const QString& title, bool (Form1::*paint)(QPagedPaintDevice&) const);
    void WriteListToFile();
    void CopyList();
    void RewriteShownRecord();

    std::unique_ptr<Ui::Form1> m_ui;
    std::unique_ptr<DetailsPanel> m_details;
    Platform& m_platform;
    ProgramState& m_program;
    WindowNavigator& m_navigator;
    SelectionState m_selection;
    // The level the pick lists and the list show, read by the level pick's one scan.
    std::shared_ptr<LevelRows> m_level;
    // The scan of a level picked, started as the levels' drop-down list takes the pick.
    LevelScanAhead m_scanAhead{this};
    LevelModel* m_listModel;
    LevelModel* m_degreeModel;
    LevelModel* m_salaryModel;
    LevelModel* m_netModel;
    // Print and save the list as PDF, from the list's context menu.
    DocumentActions m_listActions{};
    bool m_activated = false;
    // True while the detail boxes hold the record a lookup by degree found, the one state in
    // which they can be written back to the scale file.
    bool m_degreeRecordOnShow = false;
    // The calculation whose result the result panel shows.
    std::optional<ShownCalculation> m_calculation;
};

}  // namespace nuvaro
