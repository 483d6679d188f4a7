#pragma once

#include <QWidget>
#include <memory>
#include <string>
#include <string_view>

#include "calc/contract_allowances.h"

namespace Ui {
class Form4;
}
class QAction;
class QLabel;
class QPagedPaintDevice;

namespace nuvaro {

class Platform;
class WindowNavigator;

/// @brief The contractors window: the allowances of contract staff from a typed salary.
class Form4 final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Form4)

  public:
    Form4(Platform& platform, WindowNavigator& navigator, QWidget* parent = nullptr);
    ~Form4() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Load();
    void SalaryChanged(const QString& text);
    bool RefuseTyped(const QString& typed);
    /// The typed salary with the digits of an Arabic keyboard read as "0" to "9".
    std::string SalaryText() const;
    double Salary() const;
    void ShowTransport();
    void ShowMandate();
    void ShowHousing();
    void ShowEndOfService();
    /// A result line with its amount; a salary too large to hold leaves the bare prefix.
    void ShowAmountLine(QLabel* line, std::string_view prefix, double amount);
    void GoBack();

    // The statement of the result lines, printed or saved as PDF from their menu.
    void SetUpStatement();
    ContractType ChosenContract() const;
    bool PaintContractStatement(QPagedPaintDevice& device) const;
    /// Whether the statement's amounts can be shown; a salary too large to hold is told.
    bool StatementCanBeShown();
    void PrintStatement();
    void SaveStatementPdf();

    std::unique_ptr<Ui::Form4> m_ui;
    Platform& m_platform;
    WindowNavigator& m_navigator;
    QAction* m_printStatement = nullptr;
    QAction* m_saveStatementPdf = nullptr;
};

}  // namespace nuvaro
