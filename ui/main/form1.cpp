#include "ui/main/form1.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QListView>
#include <QTimer>
#include <algorithm>
#include <utility>

#include "calc/calculation_sheet.h"
#include "calc/numbers.h"
#include "calc/service_benefits.h"
#include "scale/catalogue.h"
#include "scale/list_export.h"
#include "scale/queries.h"
#include "scale/record_rewrite.h"
#include "ui/common/colours.h"
#include "ui/common/document_actions.h"
#include "ui/common/keyboard.h"
#include "ui/common/level_model.h"
#include "ui/common/link_label.h"
#include "ui/common/page_layout.h"
#include "ui/common/pick_list.h"
#include "ui/common/pictures.h"
#include "ui/common/platform.h"
#include "ui/common/program_state.h"
#include "ui/common/qt_text.h"
#include "ui/common/saved_files.h"
#include "ui/common/scroll_bar_pictures.h"
#include "ui/common/settings.h"
#include "ui/common/tabbed_row_delegate.h"
#include "ui/common/widget_look.h"
#include "ui/common/window_navigator.h"
#include "ui/main/scale_list_export.h"
#include "ui_form1.h"
#include "ui_form1_details.h"

namespace nuvaro {
namespace {

const QString kDegreePrompt = QStringLiteral("حدد الدرجة");
const QString kSalaryPrompt = QStringLiteral("حدد الراتب");
const QString kNetPrompt = QStringLiteral("حدد الصافي");
const QString kSorry = QStringLiteral("عفوا");

// The arrow points at the level list when it stands in that list's row.
constexpr int kRowOfLevelList = Pixels(600);

// A level's rows of up to this many bytes leave their room to the next level's.
constexpr std::size_t kRoomKept = std::size_t{16} << 20;

// The captions over the list stand this far apart, and the fields of a row under them.
constexpr int kListColumnDistance = 72;

// The main window's place on the screen.
constexpr int kLeftTwips = 645;
constexpr int kTopTwips = 840;

// The staff of a level, as the export's name and the list's title name them: "معلمي المستوى
// الأول".
QString LevelStaff(const QString& job, const QString& levelCaption, const QString& level) {
    return job + QStringLiteral("ي ") + levelCaption + QStringLiteral(" ") + level;
}

QString MissingDataMessage() {
    return QStringLiteral("البرنامج لم يجد البيانات ") + QStringLiteral("\r\n") +
           QStringLiteral("\r\n") + QString(6, u' ') + settings::ContactMailAddress() +
           QString(3, u' ') + QStringLiteral("أرسل للمبرمج") + QString(4, u' ');
}

// Lays a shown list out at once, its scroll bars shown or hidden as its new rows need, so that
// the window's next paint draws it once; left to the event loop, a scroll bar that comes or goes
// has the list drawn in three pieces.
void LayOutNow(QListView* list) {
    if (!list->isVisible()) return;
    list->doItemsLayout();
    // The list shows or hides a scroll bar on a queued call, which can change the other scroll
    // bar's range and queue another.
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents(list, QEvent::MetaCall);
    }
}

}  // namespace

struct Form1::DetailsPanel : Ui::Form1Details {
    DocumentActions statement{};
};

Form1::Form1(Platform& platform, ProgramState& program, WindowNavigator& navigator, QWidget* parent)
    : QWidget(parent),
      m_ui(std::make_unique<Ui::Form1>()),
      m_platform(platform),
      m_program(program),
      m_navigator(navigator),
      m_listModel(new LevelModel(std::nullopt, this)),
      m_degreeModel(new LevelModel(Field::Degree, this)),
      m_salaryModel(new LevelModel(Field::BaseSalary, this)),
      m_netModel(new LevelModel(Field::NetSalary, this)) {
    m_ui->setupUi(this);
    SetUpWindow(this,
                Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                    Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                    Qt::WindowCloseButtonHint,
                kLeftTwips, kTopTwips);
    FitAutoSizeLabels(this);
    m_ui->List1->setItemDelegate(new TabbedRowDelegate(kListColumnDistance, m_ui->List1));
    m_ui->List1->setUniformItemSizes(true);  // one row's size serves them all
    m_ui->List1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_ui->List1->setModel(m_listModel);
    DrawScrollBarsFromPictures(m_ui->List1);
    // The levels' drop-down list would lay out every item each time it opens to find the
    // current one; its items are lines of one font, as high as each other.
    m_ui->Combo1->SetUniformItemSizes();
    const QPixmap arrow = ArrowPicture();
    m_ui->Image1->setPixmap(arrow);
    m_ui->Image2->setPixmap(arrow);
    for (QComboBox* combo : findChildren<QComboBox*>()) MakePickOnly(combo);
    // The pick lists read the level's rows as the list does. Placed in no layout, a box is
    // never asked its size (which would measure every item), and its drop-down list, of rows as
    // high as each other, lays out one row. Pick-only, they have no completer to hand the model
    // on to.
    for (const auto& [combo, model] :
         {std::pair{m_ui->Combo2, m_degreeModel}, std::pair{m_ui->Combo4, m_salaryModel},
          std::pair{m_ui->Combo5, m_netModel}}) {
        // A new model empties the edit field: the prompt of the layout goes back in.
        const QString prompt = combo->currentText();
        combo->setModel(model);
        combo->setEditText(prompt);
        combo->SetUniformItemSizes();
        AlignNumbersRight(combo);
    }
    // Text6 and Text14 lie behind Frame5 and Command2 below the window: never seen, so hidden,
    // they take no focus, no typing and no place among the controls a screen reader lists,
    // while they go on holding their texts.
    for (QWidget* unseen : {static_cast<QWidget*>(m_ui->Text6), static_cast<QWidget*>(m_ui->Text14),
                            static_cast<QWidget*>(m_ui->Command2)}) {
        unseen->hide();
    }
    new LinkGroup(
        m_ui->Frame5,
        {.normal = colours::kDarkBlue, .hover = colours::kMagenta, .underlineOnHover = true},
        {m_ui->Label37, m_ui->Label38, m_ui->Label39});
    ConnectHandlers();
    NameWindowControlsAfterCaptions();
    PressButtonsOnEnter(this);
    MakeOneTabStop({m_ui->Option3, m_ui->Option4});
    MakeOneTabStop({m_ui->Option1, m_ui->Option2, m_ui->Option5});
    SetUpListPrinting();
    // The details frame is hidden at start and its panel built when a handler or the details
    // view first asks for it; until then Tab goes through the window's own controls in the
    // order they take with the panel.
    SetWindowTabOrder();
    m_ui->Combo3->setFocus();
}

Form1::DetailsPanel& Form1::Details() {
    if (!m_details) {
        m_details = std::make_unique<DetailsPanel>();
        BuildDetails(*m_details);
    }
    return *m_details;
}

const Form1::DetailsPanel& Form1::Details() const {
    // A reader builds the panel as a handler does: what it reads is there from the start.
    return const_cast<Form1*>(this)->Details();
}

void Form1::BuildDetails(DetailsPanel& details) {
    details.setupUi(m_ui->Frame2);
    // Built into a frame already on show, the controls show with it.
    if (m_ui->Frame2->isVisible()) {
        for (QWidget* control : m_ui->Frame2->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!control->testAttribute(Qt::WA_WState_ExplicitShowHide)) control->show();
        }
    }
    FixTextOnFixedBackgrounds(m_ui->Frame2);
    FitAutoSizeLabels(m_ui->Frame2);
    for (QComboBox* combo : m_ui->Frame2->findChildren<QComboBox*>()) {
        MakePickOnly(combo);
        AlignNumbersRight(combo);
    }
    connect(details.Combo6, &QComboBox::activated, this, &Form1::CalculateAward);
    connect(details.Combo7, &QComboBox::activated, this, &Form1::CalculatePension);
    connect(details.Combo8, &QComboBox::activated, this, &Form1::CalculateLiquidation);
    SetUpStatementPrinting();
    // A clerk pastes the caption of the row and the result sentence into letters; while a row
    // is on show, the statement's lines are reached by keyboard too, for their menu and copy.
    for (QLabel* statement : StatementLines()) {
        CopyOnCtrlC(statement, [this](const QString& text) { m_platform.SetClipboardText(text); });
    }
    OfferStatementToKeyboard();
    connect(details.Text1, &QLineEdit::textChanged, this, &Form1::OfferStatementToKeyboard);
    NameControlsAfterCaptions();
    SetTabOrder();
}

void Form1::SetWindowTabOrder() {
    // Reading order, right to left and top to bottom, in the order of work: job, level, the
    // views, the search types, the pick list on show, the list with its file name and write
    // button, and the links.
    SetTabChain({m_ui->Combo3, m_ui->Combo1, m_ui->Option3, m_ui->Option4, m_ui->Option1,
                 m_ui->Option2, m_ui->Option5, m_ui->Combo2, m_ui->Combo4, m_ui->Combo5,
                 m_ui->List1, m_ui->Text7, m_ui->Command3, m_ui->Label38, m_ui->Label39,
                 m_ui->Label37});
}

void Form1::SetTabOrder() {
    // The details panel's controls join the window's order: the years and the statement after
    // the pick lists, and last the boxes that only show values.
    const DetailsPanel& details = Details();
    SetTabChain({m_ui->Combo5, details.Combo8, details.Combo7, details.Combo6, details.Label17,
                 details.Label28, details.Label29, m_ui->List1});
    SetTabChain({m_ui->Label37, details.Text1, details.Text2, details.Text3, details.Text9,
                 details.Text4, details.Text5, details.Text12, details.Text13, details.Text11,
                 details.Text10, details.Text8});
}

std::array<QLabel*, 3> Form1::StatementLines() const {
    return {Details().Label17, Details().Label28, Details().Label29};
}

void Form1::OfferStatementToKeyboard() {
    const bool rowOnShow = !Details().Text1->text().isEmpty();
    for (QLabel* line : StatementLines()) {
        OfferToKeyboard(line, rowOnShow && !line->text().isEmpty());
    }
}

Form1::~Form1() = default;

void Form1::ConnectHandlers() {
    connect(m_ui->Combo3, &QComboBox::activated, this, &Form1::PickJob);
    connect(m_ui->Combo1, &QComboBox::activated, this, &Form1::PickLevel);
    m_ui->Combo1->WhenPickTaken([this](int row) {
        if (const auto code = LevelCodeOf(ToUtf8(m_ui->Combo1->itemText(row)))) {
            m_scanAhead.Start(ScaleFilePath(ToPath(m_platform.ProgramFolder())),
                              m_selection.SelectedJob, *code);
        }
    });
    connect(m_ui->Option1, &QRadioButton::toggled, this, [this](bool on) {
        if (on) ChooseSearchType(SearchKey::Degree);
    });
    connect(m_ui->Option2, &QRadioButton::toggled, this, [this](bool on) {
        if (on) ChooseSearchType(SearchKey::BaseSalary);
    });
    connect(m_ui->Option5, &QRadioButton::toggled, this, [this](bool on) {
        if (on) ChooseSearchType(SearchKey::NetSalary);
    });
    connect(m_ui->Option3, &QRadioButton::toggled, this, [this](bool on) {
        if (on) ShowListView();
    });
    connect(m_ui->Option4, &QRadioButton::toggled, this, [this](bool on) {
        if (on) ShowDetailsView();
    });
    connect(m_ui->Combo2, &QComboBox::activated, this, [this] { LookUp(SearchKey::Degree); });
    connect(m_ui->Combo4, &QComboBox::activated, this, [this] { LookUp(SearchKey::BaseSalary); });
    connect(m_ui->Combo5, &QComboBox::activated, this, [this] { LookUp(SearchKey::NetSalary); });
    connect(m_ui->Command2, &QPushButton::clicked, this, &Form1::FillList);
    connect(m_ui->Command3, &QPushButton::clicked, this, &Form1::WriteListToFile);
    connect(m_ui->Command5, &QPushButton::clicked, this, &Form1::CopyList);
    connect(m_ui->Command1, &QPushButton::clicked, this, &Form1::RewriteShownRecord);
    connect(m_ui->Label37, &LinkLabel::clicked, this, [this] { m_platform.EndProgram(); });
    connect(m_ui->Label38, &LinkLabel::clicked, this, [this] {
        m_navigator.ShowContractorsWindow();
        close();
    });
    connect(m_ui->Label39, &LinkLabel::clicked, this, [this] {
        m_navigator.ShowAboutWindow();
        close();
    });
}

void Form1::NameControlsAfterCaptions() {
    NameWindowControlsAfterCaptions();
    const DetailsPanel& details = Details();
    const std::pair<QWidget*, QLabel*> captions[] = {
        {details.Text1, details.Label12},  {details.Text2, details.Label11},
        {details.Text3, details.Label10},  {details.Text9, details.Label20},
        {details.Text4, details.Label9},   {details.Text5, details.Label8},
        {details.Text12, details.Label34}, {details.Text13, details.Label35},
        {details.Combo8, details.Label27}, {details.Combo7, details.Label23},
        {details.Combo6, details.Label18}, {details.Text11, details.Label26},
        {details.Text10, details.Label24}, {details.Text8, details.Label19},
    };
    for (const auto& [control, caption] : captions) NameAfterCaption(control, caption);
}

void Form1::NameWindowControlsAfterCaptions() {
    for (const auto& [control, caption] :
         {std::pair<QWidget*, QLabel*>{m_ui->Combo3, m_ui->Label13},
          {m_ui->Combo1, m_ui->Label6},
          {m_ui->List1, m_ui->Label14}}) {
        NameAfterCaption(control, caption);
    }
    // Label7 names the three pick lists, and labels the one of the chosen search type, the one
    // the details view shows.
    for (QWidget* pickList : {m_ui->Combo2, m_ui->Combo4, m_ui->Combo5}) {
        NameAfter(pickList, m_ui->Label7);
    }
    NameAfterCaption(PickList(ChosenSearchKey()), m_ui->Label7);
}

bool Form1::Load() {
    // An archive viewer runs a packed program from a temporary folder, where "awa" is not.
    if (m_platform.ProgramFolder().toUpper().contains(QStringLiteral("Temp").toUpper())) {
        m_platform.ShowMessage(QStringLiteral(" لابد من فك الضغط"), kSorry);
        return false;
    }
    return true;
}

bool Form1::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) Activate();
    return QWidget::event(event);
}

void Form1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Where no window manager activates the window, the check runs once right after showing.
    QTimer::singleShot(0, this, [this] {
        if (!m_activated) Activate();
    });
}

void Form1::Activate() {
    m_activated = true;
    if (m_program.DataMissing != 1) {
        m_program.DataMissing = 0;
        if (CanOpenScaleFile(ScaleFilePath(ToPath(m_platform.ProgramFolder())))) return;
        m_program.DataMissing = 1;
        m_platform.ShowMessage(MissingDataMessage(), kSorry);
    }
    m_ui->Frame4->setEnabled(false);
    m_ui->Combo3->setEnabled(false);
    m_ui->Combo1->setEnabled(false);
}

// ---- Selection flow ----

void Form1::ClearDetailBoxes() {
    m_degreeRecordOnShow = false;
    // A box lays its text out again even when cleared empty; a level pick finds most empty.
    for (const auto& [box, field] : DetailBoxes()) {
        if (!box->text().isEmpty()) box->clear();
    }
    if (!m_ui->Text6->text().isEmpty()) m_ui->Text6->clear();
}

void Form1::PickJob() {
    Details().Text8->setEnabled(false);
    Details().Combo6->setEnabled(false);
    ShowLevel(nullptr);
    m_ui->Combo2->setEditText(kDegreePrompt);
    m_ui->Combo4->setEditText(kSalaryPrompt);
    m_ui->Combo5->setEditText(kNetPrompt);
    ClearDetailBoxes();
    ReplaceItemsKeepingText(Details().Combo8,
                            NumberItems(kLiquidationYears.first, kLiquidationYears.last));
    ReplaceItemsKeepingText(Details().Combo7, NumberItems(kPensionYears.first, kPensionYears.last));
    ReplaceItemsKeepingText(Details().Combo6, NumberItems(kAwardYears.first, kAwardYears.last));
    m_ui->Text7->setEnabled(false);
    m_ui->Command3->setEnabled(false);
    m_ui->Command5->setEnabled(false);
    EnablePrinting();
    if (const JobType* job = FindJobByName(ToUtf8(m_ui->Combo3->currentText()))) {
        m_ui->Combo1->clear();
        for (const auto name : job->levelNames) m_ui->Combo1->addItem(ToQString(name));
        m_ui->Label6->setText(ToQString(job->levelCaption));
        FitToText(m_ui->Label6);
        if (job == &TeacherJob()) {
            Details().Text8->setEnabled(true);
            Details().Combo6->setEnabled(true);
        }
        m_ui->Combo1->setEditText(ToQString(job->levelPrompt));
        m_selection.SelectedJob = job->code;
    }
    m_ui->Label14->setText(m_ui->Combo1->currentText());
    Details().Label17->setText(m_ui->Combo1->currentText());
    NameControlsAfterCaptions();
    m_ui->Image1->move(m_ui->Image1->x(), kRowOfLevelList);
    m_ui->Image1->show();
    m_ui->Image2->hide();
}

void Form1::PickLevel() {
    ClearDetailBoxes();
    m_ui->Text7->setEnabled(true);
    m_ui->Command3->setEnabled(true);
    m_ui->Command5->setEnabled(true);
    EnablePrinting();
    if (const auto code = LevelCodeOf(ToUtf8(m_ui->Combo1->currentText()))) {
        m_selection.SelectedLevel = *code;
    }
    m_ui->Image1->hide();
    m_ui->Image2->show();
    const QString level =
        LevelStaff(m_ui->Combo3->currentText(), m_ui->Label6->text(), m_ui->Combo1->currentText());
    m_ui->Text7->setText(level);
    m_ui->Label14->setText(QStringLiteral("هذا هو سلم رواتب ") + level);
    Details().Label17->setText(QStringLiteral("حدد ") + m_ui->Label7->text());
    // Of the captions that name controls, a level pick changes the list's alone.
    NameAfterCaption(m_ui->List1, m_ui->Label14);
    LoadDegreeLists();
}

void Form1::ChooseSearchType(SearchKey key) {
    struct Captions {
        const char* salaryBox;
        const char* netBox;
        const char* key;
    };
    static const Captions captions[] = {{"الراتب", "الصافي", "الدرجة"},
                                        {"الدرجة", "الصافي", "أصل الراتب"},
                                        {"الدرجة", "أصل الراتب", "الصافي"}};
    const Captions& chosen = captions[static_cast<int>(key)];
    ClearDetailBoxes();
    Details().Label12->setText(QString::fromUtf8(chosen.salaryBox));
    Details().Label8->setText(QString::fromUtf8(chosen.netBox));
    m_ui->Label7->setText(QString::fromUtf8(chosen.key));
    FitToText(m_ui->Label7);
    ShowPickListOf(key);
    if (m_ui->Image2->isVisibleTo(this)) {
        Details().Label17->setText(QStringLiteral("حدد ") + m_ui->Label7->text());
    }
}

void Form1::ShowListView() {
    m_ui->Frame3->show();
    for (QWidget* hidden :
         std::initializer_list<QWidget*>{m_ui->Frame2, m_ui->Frame1, m_ui->Image2, m_ui->Combo2,
                                         m_ui->Combo4, m_ui->Combo5, m_ui->Label7}) {
        hidden->hide();
    }
}

void Form1::ShowDetailsView() {
    m_ui->Frame2->show();
    m_ui->Frame3->hide();
    m_ui->Frame1->show();
    m_ui->Label7->show();
    // The three pick lists share one place: the one shown is always the one of the chosen
    // search type, which Label7 and the title name, whatever view was on show when it was
    // chosen.
    ShowPickListOf(ChosenSearchKey());
}

Form1::SearchKey Form1::ChosenSearchKey() const {
    if (m_ui->Option2->isChecked()) return SearchKey::BaseSalary;
    if (m_ui->Option5->isChecked()) return SearchKey::NetSalary;
    return SearchKey::Degree;
}

QComboBox* Form1::PickList(SearchKey key) const {
    switch (key) {
        case SearchKey::BaseSalary:
            return m_ui->Combo4;
        case SearchKey::NetSalary:
            return m_ui->Combo5;
        case SearchKey::Degree:
            break;
    }
    return m_ui->Combo2;
}

void Form1::ShowPickListOf(SearchKey key) {
    // The two lists behind stay hidden rather than covered, so that neither the Tab key nor a
    // screen reader reaches a list nobody sees; the list view shows none of them.
    const bool details = m_ui->Frame2->isVisibleTo(this);
    for (const SearchKey each : {SearchKey::Degree, SearchKey::BaseSalary, SearchKey::NetSalary}) {
        PickList(each)->setVisible(details && each == key);
    }
    NameControlsAfterCaptions();
}

// ---- Queries ----

void Form1::ShowLevel(const std::shared_ptr<LevelRows>& rows) {
    m_level = rows;
    for (LevelModel* model : {m_degreeModel, m_salaryModel, m_netModel, m_listModel}) {
        model->SetRows(rows);
    }
    LayOutNow(m_ui->List1);
}

void Form1::LoadDegreeLists() {
    // The last level's rows go before the scan, and each list is told of the new level once.
    // The room they took holds the next level's rows, so that a pick takes memory already in
    // hand; not a big level's room, which would stay in hand while smaller levels need little.
    std::shared_ptr<LevelRows> last = std::exchange(m_level, nullptr);
    for (LevelModel* model : {m_degreeModel, m_salaryModel, m_netModel, m_listModel}) {
        model->ReleaseRows();
    }
    // One scan serves the three pick lists and the list: the one started as the pick was
    // taken, or one now.
    const auto scaleFile = ScaleFilePath(ToPath(m_platform.ProgramFolder()));
    const auto job = m_selection.SelectedJob;
    const auto levelCode = m_selection.SelectedLevel;
    auto ahead = m_scanAhead.Take(scaleFile, job, levelCode);
    LevelRows room;
    if (last && last.use_count() == 1 && last->TextBytes() <= kRoomKept) room = std::move(*last);
    last.reset();
    auto level = [&] {
        if (!ahead) return LevelRecords(scaleFile, job, levelCode, std::move(room));
        // The scan ahead wrote into room of its own; this room serves the next.
        m_scanAhead.KeepRoom(std::move(room));
        return std::move(*ahead);
    }();
    m_level = std::make_shared<LevelRows>(std::move(level.value));
    for (LevelModel* model : {m_degreeModel, m_salaryModel, m_netModel}) model->SetRows(m_level);
    m_ui->Combo2->setEditText(kDegreePrompt);
    m_ui->Combo4->setEditText(kSalaryPrompt);
    m_ui->Combo5->setEditText(kNetPrompt);
    FillList();
    if (level.error) ShowScanError(*level.error);
}

void Form1::FillList() {
    m_listModel->SetRows(m_level);
    LayOutNow(m_ui->List1);
}

void Form1::LookUp(SearchKey key) {
    const auto scaleFile = ScaleFilePath(ToPath(m_platform.ProgramFolder()));
    const auto job = m_selection.SelectedJob;
    const auto level = m_selection.SelectedLevel;
    QueryResult<std::optional<ScaleRecord>> found;
    if (key == SearchKey::Degree) {
        const QString picked = m_ui->Combo2->currentText();
        const auto degree = DegreeValue(ToUtf8(picked));
        if (!degree) return;  // every item is a degree the scan has checked; this only guards
        m_selection.SelectedDegree = *degree;
        m_ui->Text6->setText(picked);
        found = LookupByDegree(scaleFile, job, level, *degree);
    } else {
        const auto value = SingleValueOf(ToUtf8(PickList(key)->currentText()));
        if (!value) return;
        // The picked salary is held in single precision and compared in its seven-digit form.
        const double searchValue = SevenDigitSearchValue(*value);
        found = key == SearchKey::BaseSalary
                    ? LookupByBaseSalary(scaleFile, job, level, searchValue)
                    : LookupByNetSalary(scaleFile, job, level, searchValue);
    }
    m_degreeRecordOnShow = false;
    if (found.error) return ShowScanError(*found.error);
    if (found.value) {
        FillDetailBoxes(*found.value, key);
        m_degreeRecordOnShow = key == SearchKey::Degree;
    }
    ShowSelectionCaption();
}

std::array<std::pair<QLineEdit*, Field>, kChangeableFields.size()> Form1::DetailBoxes() const {
    const DetailsPanel& details = Details();
    return {{{details.Text1, Field::BaseSalary},
             {details.Text2, Field::TransportAllowance},
             {details.Text3, Field::GrossTotal},
             {details.Text9, Field::Increment},
             {details.Text4, Field::RetirementDeduction},
             {details.Text5, Field::NetSalary},
             {details.Text12, Field::InternalMandate},
             {details.Text13, Field::ExternalMandate}}};
}

void Form1::FillDetailBoxes(const ScaleRecord& record, SearchKey key) {
    for (auto [box, field] : DetailBoxes()) {
        // The searches by salary show the degree in place of the base salary, and the search by
        // net the base salary in place of the net.
        if (key != SearchKey::Degree && field == Field::BaseSalary) field = Field::Degree;
        if (key == SearchKey::NetSalary && field == Field::NetSalary) field = Field::BaseSalary;
        box->setText(ToQString(record[field]));
    }
    if (key != SearchKey::Degree) m_ui->Text6->setText(ToQString(record[Field::Degree]));
    m_ui->Text14->setText(ToQString(record[Field::BaseSalary]));
}

void Form1::ShowSelectionCaption() {
    Details().Label17->setText(QStringLiteral("هذا راتب شهري لـ") + m_ui->Combo3->currentText() +
                               QStringLiteral(" بـ") + m_ui->Label6->text() + QStringLiteral(" ") +
                               m_ui->Combo1->currentText() + QStringLiteral(" الدرجة ") +
                               m_ui->Text6->text());
}

void Form1::ShowScanError(const ScanError& error) {
    m_platform.ShowMessage(ToQString(DescribeScanError(error)), kSorry);
}

// ---- Calculators ----

bool Form1::RowOnShow(const QString& refusal) {
    Details().Label29->setText(ToQString(CalculatorPrompt(ToUtf8(m_ui->Label6->text()))));
    m_calculation.reset();
    OfferStatementToKeyboard();
    if (!Details().Text1->text().isEmpty()) return true;
    m_platform.ShowMessage(refusal.isEmpty() ? Details().Label29->text() : refusal, kSorry);
    return false;
}

void Form1::ShowResult(const QString& heading, const QColor& colour, const QString& sentence) {
    Details().Label28->setText(heading);
    SetColour(Details().Label28, QPalette::Window, colour);
    SetColour(Details().Label29, QPalette::WindowText, colour);
    Details().Label29->setText(sentence);
    OfferStatementToKeyboard();
}

void Form1::RememberCalculation(ServiceBenefit benefit, double salary, int years) {
    const QString scaleFile = FromPath(ScaleFilePath(ToPath(m_platform.ProgramFolder())));
    m_calculation = ShownCalculation{
        .benefit = benefit,
        .salary = salary,
        .years = years,
        .job = m_ui->Combo3->currentText(),
        .levelCaption = m_ui->Label6->text(),
        .level = m_ui->Combo1->currentText(),
        .degree = m_ui->Text6->text(),
        .salaryText = m_ui->Text14->text(),
        .scaleFile = scaleFile,
        .scaleModified = QFileInfo(scaleFile).lastModified(),
    };
}

bool Form1::ShowAmount(QLineEdit* box, double amount) {
    const auto text = FiniteAmountText(amount);
    box->setText(text ? ToQString(*text) : QString());
    if (!text) m_platform.ShowMessage(ToQString(kAmountTooLarge), kSorry);
    return text.has_value();
}

void Form1::CalculateAward() {
    const QString teacherLevelPrompt = ToQString(TeacherJob().levelPrompt);
    if (m_ui->Combo1->currentText() == teacherLevelPrompt) {
        return m_platform.ShowMessage(teacherLevelPrompt, ApplicationTitle());
    }
    if (!RowOnShow(QStringLiteral(" اختر الدرجة  "))) return;
    const QString yearsText = Details().Combo6->currentText();
    const int years = yearsText.toInt();
    Details().Text8->setText(ToQString(AmountText(ServiceAward(years))));
    RememberCalculation(ServiceBenefit::Award, 0, years);
    ShowResult(
        QStringLiteral("نهاية الخدمة"), colours::kTeal,
        ToQString(AwardSentence(ToUtf8(Details().Text8->text()),
                                ToUtf8(m_ui->Combo3->currentText()), ToUtf8(yearsText), years)));
}

void Form1::CalculatePension() {
    if (!RowOnShow(QString())) return;
    const QString yearsText = Details().Combo7->currentText();
    const double salary = LeadingNumber(ToUtf8(m_ui->Text14->text()));
    if (!ShowAmount(Details().Text10, RetirementPension(salary, yearsText.toInt()))) return;
    RememberCalculation(ServiceBenefit::Pension, salary, yearsText.toInt());
    ShowResult(QStringLiteral("التقاعد"), colours::kMagenta,
               ToQString(PensionSentence(ToUtf8(Details().Text10->text()),
                                         ToUtf8(m_ui->Combo3->currentText()), ToUtf8(yearsText),
                                         ToUtf8(m_ui->Text14->text()))));
}

void Form1::CalculateLiquidation() {
    if (!RowOnShow(QString())) return;
    const QString yearsText = Details().Combo8->currentText();
    const int years = yearsText.toInt();
    const double salary = LeadingNumber(ToUtf8(m_ui->Text14->text()));
    if (!ShowAmount(Details().Text11, LiquidationAmount(salary, years))) return;
    RememberCalculation(ServiceBenefit::Liquidation, salary, years);
    ShowResult(QStringLiteral("التصفية"), colours::kDarkBlue,
               ToQString(LiquidationSentence(ToUtf8(Details().Text11->text()),
                                             ToUtf8(m_ui->Combo3->currentText()), ToUtf8(yearsText),
                                             years, ToUtf8(m_ui->Text14->text()))));
}

// ---- Export, copy and rewrite ----

QList<PageCaption> Form1::ListCaptions() const {
    QList<PageCaption> captions;
    for (const QLabel* caption :
         {m_ui->Label1, m_ui->Label15, m_ui->Label16, m_ui->Label2, m_ui->Label3, m_ui->Label4,
          m_ui->Label5, m_ui->Label33, m_ui->Label32}) {
        // "الانتداب" stands over the two mandates.
        const bool mandate = caption == m_ui->Label33 || caption == m_ui->Label32;
        captions.append({caption->text(), mandate ? m_ui->Label31->text() : QString()});
    }
    return captions;
}

QString Form1::ListExportText(ExportVariant variant) const {
    std::vector<std::string> captions;
    for (const PageCaption& caption : ListCaptions()) captions.push_back(ToUtf8(caption.text));
    // The level's own rows, the ones the list shows.
    static const LevelRows kNoRows;
    return ToQString(
        ExportText(ToUtf8(m_ui->Label14->text()), captions, m_level ? *m_level : kNoRows, variant));
}

bool Form1::ExportNameWillDo(const QString& name) {
    // "اكتب سم الملف", without the alif, is the box's stored prompt as it has always been.
    if (name.isEmpty() || name == QStringLiteral("اكتب سم الملف")) {
        m_platform.ShowMessage(QStringLiteral("اكتب اسم للملف"), kSorry);
        return false;
    }
    // The typed name must not lead the file out of the export folder, nor fail on Windows.
    if (!IsPlainFileName(ToUtf8(name))) {
        m_platform.ShowMessage(
            QStringLiteral("لا يصلح هذا اسما للملف: اكتب اسما بلا / \\ : * ? \" < > | وليس اسم "
                           "جهاز مثل CON أو NUL"),
            kSorry);
        return false;
    }
    return true;
}

void Form1::WriteListToFile() {
    const QString name = m_ui->Text7->text();
    if (!ExportNameWillDo(name)) return;
    const auto path = ExportFolderFile(m_platform, name + QStringLiteral(".txt"));
    if (!path || !SaveExportFile(m_platform, *path,
                                 ExportFileBytes(ListExportText(ExportVariant::File) +
                                                 QStringLiteral("\r\n")))) {
        return;
    }
    // The file is whole under its name before anything says so; the established confirmation
    // says drive C only where the file lies at its root.
    m_platform.ShowMessage(
        QStringLiteral("تم الكتابة إلى ملف باسم ") + LeftToRightIsolate(name) +
            FolderPhrase(QFileInfo(*path).absolutePath(), m_platform.ExportFolder()),
        ApplicationTitle());
    m_platform.OpenWithShell(QUrl::fromLocalFile(*path));
}

bool Form1::PaintList(QPagedPaintDevice& device) const {
    // The level's own rows, as the list shows them: a field holding a TAB stays one field.
    static const LevelRows kNoRows;
    return PaintScaleList(device, m_ui->Label14->text(), ListCaptions(),
                          m_level ? *m_level : kNoRows, ProgramFooter());
}

bool Form1::PaintShownStatement(QPagedPaintDevice& device) const {
    StatementPage statement{.heading = Details().Label17->text(),
                            .details = {},
                            .resultHeading = Details().Label28->text(),
                            .resultSentence = Details().Label29->text()};
    // The searches by salary show the degree in the first box, which is no amount.
    const bool degreeFirst = ChosenSearchKey() != SearchKey::Degree;
    for (const auto& [box, field] : DetailBoxes()) {
        const bool mandate = field == Field::InternalMandate || field == Field::ExternalMandate;
        const bool amount = !(degreeFirst && box == Details().Text1);
        statement.details.append(
            {{box->accessibleName(), mandate ? m_ui->Label31->text() : QString()},
             box->text(),
             amount ? ToQString(AmountTextInWords(ToUtf8(box->text()))) : QString()});
    }
    statement.calculation = CalculationSheet();
    if (m_calculation) {
        // A path and a date read left to right inside the Arabic sentence.
        statement.source = QStringLiteral("مصدر الأرقام: ملف البيانات ") +
                           LeftToRightIsolate(QDir::toNativeSeparators(m_calculation->scaleFile)) +
                           QStringLiteral("، آخر تعديل له ") +
                           LeftToRightIsolate(m_calculation->scaleModified.toString(
                               QStringLiteral("yyyy-MM-dd hh:mm")));
    }
    return PaintStatement(device, statement, ProgramFooter());
}

QList<StatementDetail> Form1::CalculationSheet() const {
    if (!m_calculation) return {};
    const ShownCalculation& shown = *m_calculation;
    const auto result = ServiceCalculationLine(shown.benefit, shown.salary, shown.years);
    if (!result) return {};
    const QString riyal = QStringLiteral(" ريال");
    QList<StatementDetail> lines{{{QStringLiteral("الوظيفة"), {}}, shown.job},
                                 {{shown.levelCaption, {}}, shown.level},
                                 {{QStringLiteral("الدرجة"), {}}, shown.degree}};
    // The award does not depend on the salary.
    if (shown.benefit != ServiceBenefit::Award) {
        lines.append({{QStringLiteral("أصل الراتب من السلم"), {}},
                      shown.salaryText + riyal,
                      ToQString(AmountTextInWords(ToUtf8(shown.salaryText)))});
    }
    lines.append({{QStringLiteral("سنوات الخدمة"), {}}, QString::number(shown.years)});
    lines.append({{ToQString(result->caption), {}},
                  ToQString(result->value),
                  ToQString(result->inWords),
                  ToQString(result->rule),
                  ToQString(result->figures)});
    return lines;
}

void Form1::SavePdf(const QString& name, bool (Form1::*paint)(QPagedPaintDevice&) const) {
    SavePdfDocument(m_platform, name,
                    [this, paint](QPagedPaintDevice& device) { return (this->*paint)(device); });
}

void Form1::Print(const QString& title, bool (Form1::*paint)(QPagedPaintDevice&) const) {
    PrintDocument(m_platform, title,
                  [this, paint](QPagedPaintDevice& device) { return (this->*paint)(device); });
}

QString Form1::StatementName() const {
    const QString degree = QStringLiteral(" الدرجة ");
    if (!m_calculation) return m_ui->Text7->text() + degree + m_ui->Text6->text();
    // Each calculation names its statement, so that one saved never meets another.
    const ShownCalculation& shown = *m_calculation;
    QString kind;
    switch (shown.benefit) {
        case ServiceBenefit::Pension:
            kind = QStringLiteral("معاش ");
            break;
        case ServiceBenefit::Award:
            kind = QStringLiteral("مكافأة نهاية الخدمة ");
            break;
        case ServiceBenefit::Liquidation:
            kind = QStringLiteral("تصفية ");
            break;
    }
    return kind + LevelStaff(shown.job, shown.levelCaption, shown.level) + degree + shown.degree +
           YearsInName(static_cast<std::size_t>(std::max(shown.years, 0)));
}

void Form1::SetUpListPrinting() {
    m_listActions = MakeDocumentActions(
        this, "PrintList", "SaveListPdf",
        [this] { Print(m_ui->Label14->text(), &Form1::PaintList); },
        [this] {
            if (ExportNameWillDo(m_ui->Text7->text()))
                SavePdf(m_ui->Text7->text(), &Form1::PaintList);
        });
    EnablePrinting();
    OfferContextMenu(m_ui->List1, {m_listActions.print, m_listActions.savePdf},
                     [this] { EnablePrinting(); });
}

void Form1::SetUpStatementPrinting() {
    const auto statement = MakeDocumentActions(
        this, "PrintStatement", "SaveStatementPdf",
        [this] { Print(Details().Label17->text(), &Form1::PaintShownStatement); },
        [this] { SavePdf(StatementName(), &Form1::PaintShownStatement); });
    Details().statement = statement;
    EnablePrinting();
    connect(Details().Text1, &QLineEdit::textChanged, this, &Form1::EnablePrinting);
    for (QLabel* line : StatementLines()) {
        OfferContextMenu(line, {statement.print, statement.savePdf}, [this] { EnablePrinting(); });
    }
}

void Form1::EnablePrinting() {
    // The list is printed while a level is chosen, as it is exported; a statement while a row
    // is on show, which needs the details panel.
    m_listActions.print->setEnabled(m_ui->Command3->isEnabled());
    m_listActions.savePdf->setEnabled(m_ui->Command3->isEnabled());
    if (!m_details) return;
    const bool rowOnShow = !m_details->Text1->text().isEmpty();
    m_details->statement.print->setEnabled(rowOnShow);
    m_details->statement.savePdf->setEnabled(rowOnShow);
}

void Form1::CopyList() {
    m_platform.ActivateArabicKeyboardLayout();
    m_platform.SetClipboardText(ListExportText(ExportVariant::Clipboard));
    m_platform.ShowMessage(QStringLiteral(" تم نسخ سلم ") + m_ui->Combo3->currentText() +
                               QStringLiteral("ي ") + m_ui->Label6->text() + QStringLiteral(" ") +
                               m_ui->Combo1->currentText(),
                           ApplicationTitle());
}

void Form1::RewriteShownRecord() {
    if (!m_degreeRecordOnShow) return;
    NewFieldValues values;
    // A number typed with an Arabic keyboard's digits is written as the file holds its numbers.
    for (const auto& [box, field] : DetailBoxes()) {
        values.Set(field, WithAsciiDigits(ToUtf8(box->text())));
    }
    // The window's rewrite goes through "2.txt" in its program folder.
    if (const auto error = RewriteRecord(ScaleFilePath(ToPath(m_platform.ProgramFolder())),
                                         m_selection.SelectedJob, m_selection.SelectedLevel,
                                         m_selection.SelectedDegree, values,
                                         {.write = {.staging = Staging::ProgramTemporary}})
                               .error) {
        m_platform.ShowMessage(ToQString(DescribeRewriteError(*error)), kSorry);
    }
}

}  // namespace nuvaro
