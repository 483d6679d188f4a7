#include "ui/contractors/form4.h"

#include <QAction>
#include <QInputMethodEvent>
#include <QKeyEvent>

#include "calc/calculation_sheet.h"
#include "calc/contract_allowances.h"
#include "calc/numbers.h"
#include "ui/common/document_actions.h"
#include "ui/common/keyboard.h"
#include "ui/common/page_layout.h"
#include "ui/common/pick_list.h"
#include "ui/common/platform.h"
#include "ui/common/qt_text.h"
#include "ui/common/saved_files.h"
#include "ui/common/widget_look.h"
#include "ui/common/window_navigator.h"
#include "ui_form4.h"

namespace nuvaro {
namespace {

// The years list's prompt, which also names it for a screen reader.
const QString kYearsPrompt = QStringLiteral("عدد سنوات الخدمة");

// Codes 0 to 26 (Ctrl+Z) pass the salary box; Escape (27) is refused like a letter.
constexpr char16_t kLastPassingControlCharacter = 26;

// The heading of the contractors' statement.
const QString kStatementHeading = QStringLiteral("بيان مستحقات المتعاقد");

// The contractors window's place on the screen.
constexpr int kLeftTwips = 2865;
constexpr int kTopTwips = 1845;

}  // namespace

Form4::Form4(Platform& platform, WindowNavigator& navigator, QWidget* parent)
    : QWidget(parent),
      m_ui(std::make_unique<Ui::Form4>()),
      m_platform(platform),
      m_navigator(navigator) {
    m_ui->setupUi(this);
    SetUpWindow(this,
                Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                    Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint,
                kLeftTwips, kTopTwips);
    MakePickOnly(m_ui->Combo1);
    // Right to left, the years stand at the right edge, as the salary does.
    AlignNumbersRight(m_ui->Combo1);
    // A clerk pastes the result lines into letters.
    for (QLabel* line : {m_ui->Label2, m_ui->Label3, m_ui->Label4, m_ui->Label5}) {
        line->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    NameAfterCaption(m_ui->Text1, m_ui->Label1);
    m_ui->Combo1->setAccessibleName(kYearsPrompt);
    m_ui->Text1->installEventFilter(this);
    connect(m_ui->Text1, &QLineEdit::textChanged, this, &Form4::SalaryChanged);
    connect(m_ui->Command1, &QPushButton::clicked, this, &Form4::ShowTransport);
    connect(m_ui->Command2, &QPushButton::clicked, this, &Form4::ShowMandate);
    connect(m_ui->Command3, &QPushButton::clicked, this, &Form4::ShowHousing);
    connect(m_ui->Command4, &QPushButton::clicked, this, &Form4::ShowEndOfService);
    connect(m_ui->Combo1, &QComboBox::activated, this, &Form4::ShowEndOfService);
    connect(m_ui->Command5, &QPushButton::clicked, this, &Form4::GoBack);
    PressButtonsOnEnter(this);
    // The salary first, where typing goes as the window opens; then the contract type, the
    // buttons in reading order, the years and the way back.
    SetTabChain({m_ui->Text1, m_ui->Option1, m_ui->Option2, m_ui->Command2, m_ui->Command3,
                 m_ui->Command1, m_ui->Command4, m_ui->Combo1, m_ui->Command5});
    MakeOneTabStop({m_ui->Option1, m_ui->Option2});
    m_ui->Text1->setFocus();
    SetUpStatement();
    Load();
}

Form4::~Form4() = default;

void Form4::Load() {
    ReplaceItemsKeepingText(m_ui->Combo1, NumberItems(kFirstContractYear, kLastContractYear));
    m_ui->Label3->setText(ToQString(kHousingPrefix));
    m_ui->Label5->setText(ToQString(kEndOfServicePrefix));
    m_ui->Label4->setText(ToQString(kTransportPrefix));
    m_ui->Label2->setText(ToQString(kMandatePrefix));
}

void Form4::SalaryChanged(const QString& text) {
    const bool enabled = !text.isEmpty();
    for (QWidget* control : std::initializer_list<QWidget*>{
             m_ui->Command1, m_ui->Command2, m_ui->Command3, m_ui->Command4, m_ui->Combo1}) {
        control->setEnabled(enabled);
    }
    // A statement is made while a salary is typed, as the allowances are.
    m_printStatement->setEnabled(enabled);
    m_saveStatementPdf->setEnabled(enabled);
}

bool Form4::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_ui->Text1) {
        // Shortcuts such as Ctrl+V are control characters, whatever text the key event carries.
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Delete types no character either, though it carries one.
            if (!key->modifiers().testFlag(Qt::ControlModifier) && key->key() != Qt::Key_Delete &&
                RefuseTyped(key->text())) {
                return true;
            }
        }
        // Text composed by an input method arrives without a key press.
        if (event->type() == QEvent::InputMethod &&
            RefuseTyped(static_cast<QInputMethodEvent*>(event)->commitString())) {
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Control characters (backspace, Enter, the clipboard keys) and digits, those of an Arabic
// keyboard among them, pass; anything else typed is refused with a message. Keys that type
// nothing pass as well.
bool Form4::RefuseTyped(const QString& typed) {
    const bool allowed = std::all_of(typed.begin(), typed.end(), [](QChar c) {
        return c.unicode() <= kLastPassingControlCharacter || DigitValue(c.unicode());
    });
    if (allowed) return false;
    m_platform.ShowMessage(QStringLiteral("اكتب أرقاما فقط"), QStringLiteral("عفوا"));
    return true;
}

std::string Form4::SalaryText() const { return WithAsciiDigits(ToUtf8(m_ui->Text1->text())); }

double Form4::Salary() const { return LeadingNumber(SalaryText()); }

void Form4::ShowTransport() {
    m_ui->Label4->setText(ToQString(ContractLine(kTransportPrefix, ContractTransport(Salary()))));
}

void Form4::ShowMandate() {
    m_ui->Label2->setText(ToQString(ContractLine(kMandatePrefix, ContractMandate(Salary()))));
}

void Form4::ShowHousing() {
    ShowAmountLine(m_ui->Label3, kHousingPrefix, ContractHousing(Salary()));
}

ContractType Form4::ChosenContract() const {
    return m_ui->Option1->isChecked() ? ContractType::Personal : ContractType::Official;
}

void Form4::ShowEndOfService() {
    const auto amount =
        ContractEndOfService(Salary(), ChosenContract(), ToUtf8(m_ui->Combo1->currentText()));
    if (!amount) {
        return m_platform.ShowMessage(QStringLiteral("حدد سنوات الخدمة"), ApplicationTitle());
    }
    ShowAmountLine(m_ui->Label5, kEndOfServicePrefix, *amount);
}

void Form4::ShowAmountLine(QLabel* line, std::string_view prefix, double amount) {
    const auto text = FiniteAmountText(amount);
    line->setText(ToQString(text ? ContractLine(prefix, *text) : std::string(prefix)));
    ShrinkToFit(line);
    if (!text) m_platform.ShowMessage(ToQString(kAmountTooLarge), QStringLiteral("عفوا"));
}

void Form4::SetUpStatement() {
    const auto actions = MakeDocumentActions(
        this, "PrintStatement", "SaveStatementPdf", [this] { PrintStatement(); },
        [this] { SaveStatementPdf(); });
    m_printStatement = actions.print;
    m_saveStatementPdf = actions.savePdf;
    SalaryChanged(m_ui->Text1->text());
    for (QLabel* line : {m_ui->Label2, m_ui->Label3, m_ui->Label4, m_ui->Label5}) {
        OfferContextMenu(line, {m_printStatement, m_saveStatementPdf}, [] {});
    }
}

bool Form4::PaintContractStatement(QPagedPaintDevice& device) const {
    const auto lines =
        ContractStatementLines(SalaryText(), ChosenContract(), ToUtf8(m_ui->Combo1->currentText()));
    if (!lines) return false;
    StatementPage statement{.heading = kStatementHeading, .details = {}};
    for (const SheetLine& line : *lines) {
        statement.details.append({{ToQString(line.caption), {}},
                                  ToQString(line.value),
                                  ToQString(line.inWords),
                                  ToQString(line.rule),
                                  ToQString(line.figures)});
    }
    return PaintStatement(device, statement, ProgramFooter());
}

bool Form4::StatementCanBeShown() {
    if (ContractStatementLines(SalaryText(), ChosenContract(), {})) return true;
    m_platform.ShowMessage(ToQString(kAmountTooLarge), QStringLiteral("عفوا"));
    return false;
}

void Form4::PrintStatement() {
    if (!StatementCanBeShown()) return;
    PrintDocument(m_platform, kStatementHeading,
                  [this](QPagedPaintDevice& device) { return PaintContractStatement(device); });
}

void Form4::SaveStatementPdf() {
    if (!StatementCanBeShown()) return;
    // The contract and the salary as the program writes it name the file, and the years where
    // the statement has an end of service: nothing a file name cannot hold.
    const QRadioButton* contract = m_ui->Option1->isChecked() ? m_ui->Option1 : m_ui->Option2;
    QString name = QStringLiteral("المتعاقدين ") + contract->text() + QStringLiteral(" ") +
                   ToQString(AmountText(Salary()));
    const QString years = m_ui->Combo1->currentText();
    if (ContractEndOfService(Salary(), ChosenContract(), ToUtf8(years))) {
        name += YearsInName(years.toUInt());
    }
    SavePdfDocument(m_platform, name,
                    [this](QPagedPaintDevice& device) { return PaintContractStatement(device); });
}

void Form4::GoBack() {
    m_navigator.ShowMainWindow();
    close();
}

}  // namespace nuvaro
