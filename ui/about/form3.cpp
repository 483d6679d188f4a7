#include "ui/about/form3.h"

#include "ui/common/colours.h"
#include "ui/common/keyboard.h"
#include "ui/common/link_label.h"
#include "ui/common/platform.h"
#include "ui/common/settings.h"
#include "ui/common/widget_look.h"
#include "ui/common/window_navigator.h"
#include "ui_form3.h"

namespace nuvaro {
namespace {

// The about window's place on the screen.
constexpr int kLeftTwips = 2325;
constexpr int kTopTwips = 1410;

QString AboutText() {
    const QStringList lines{
        QStringLiteral(" هذا هو الإصدار الرابع من ") + settings::EarlierEditionName(),
        QStringLiteral("تم تطويره بحمد الله وأصبح يشمل "),
        QStringLiteral("الموظفين والمستخدمين والعمال "),
        QStringLiteral("إضافة إلى المعلمين"),
        QStringLiteral("حاولت جاهدا أن أضيف جديدا على الإصدار السابق"),
        QStringLiteral("مع الاحتفاظ بخفة الحجم وسهولة الإستخدام"),
        QStringLiteral("مع البرنامج ملف ضروري لتشغيله "),
        QStringLiteral("وعند فقدانه لن يشتغل البرنامج"),
        QStringLiteral("آمل تنبيهي إذا وجد أخطاء أو مقترحات"),
        QStringLiteral("مع أجمل تحية من ") + settings::DepartmentName() + QStringLiteral(" "),
    };
    // A label breaks lines at LF; the lines are kept as they are otherwise.
    return lines.join(u'\n');
}

// The transparent links lie over the two lines of Label2's own text: put each exactly over the
// words it repeats, in whatever font stands in for the designed one.
void LayOverLine(QLabel* link, const QLabel* box, int line, const QString& leadingBlanks,
                 const QString& trailingBlanks) {
    const QFontMetrics metrics(box->font());
    const QString lineText = leadingBlanks + link->text() + trailingBlanks;
    const QRect inside = box->contentsRect().translated(box->pos());
    const int lineLeft = inside.left() + (inside.width() - metrics.horizontalAdvance(lineText)) / 2;
    // Right to left, the leading blanks stand at the right end of the line.
    const bool rightToLeft = link->text().isRightToLeft();
    const int blanksBefore =
        metrics.horizontalAdvance(rightToLeft ? trailingBlanks : leadingBlanks);
    link->setGeometry(lineLeft + blanksBefore, inside.top() + line * metrics.lineSpacing(),
                      metrics.horizontalAdvance(link->text()), metrics.height());
}

}  // namespace

Form3::Form3(Platform& platform, WindowNavigator& navigator, QWidget* parent)
    : QWidget(parent),
      m_ui(std::make_unique<Ui::Form3>()),
      m_platform(platform),
      m_navigator(navigator) {
    m_ui->setupUi(this);
    SetUpWindow(this, Qt::Tool | Qt::FramelessWindowHint, kLeftTwips,
                kTopTwips);  // not in the task bar
    m_ui->Label1->setText(AboutText());
    m_ui->Label2->setText(QStringLiteral(" ") + settings::WebSiteTitle() + QStringLiteral("  \n") +
                          settings::ContactMailAddress());
    m_ui->Label3->setText(settings::WebSiteTitle());
    m_ui->Label3->setToolTip(QStringLiteral("اذهب إلى ") + settings::WebSiteTitle());
    m_ui->Label4->setText(settings::ContactMailAddress());
    FitAutoSizeLabels(this);
    // The links lie over the lines of Label2 they repeat; Label2's own copy of them stays
    // unpainted, so each line reads once, cleanly.
    SetColour(m_ui->Label2, QPalette::WindowText, Qt::transparent);
    // A screen reader names the window by its greeting.
    setAccessibleName(m_ui->Label5->text());
    LayOverLine(m_ui->Label3, m_ui->Label2, 0, QStringLiteral(" "), QStringLiteral("  "));
    LayOverLine(m_ui->Label4, m_ui->Label2, 1, QString(), QString());
    new LinkGroup(m_ui->Label2, {colours::kMediumGreen, colours::kBrightGreen, false, true},
                  {m_ui->Label3, m_ui->Label4});
    connect(m_ui->Label3, &LinkLabel::clicked, this,
            [this] { m_platform.OpenWithShell(QUrl(settings::WebSiteAddress())); });
    connect(m_ui->Label4, &LinkLabel::clicked, this, [this] {
        m_platform.OpenWithShell(QUrl(QStringLiteral("mailTo:") + settings::ContactMailAddress()));
    });
    connect(m_ui->Command1, &QPushButton::clicked, this, &Form3::GoBack);
    PressButtonsOnEnter(this);
    SetTabChain({m_ui->Label3, m_ui->Label4, m_ui->Command1});
    m_ui->Command1->setFocus();  // the way back, as a message box's OK
}

Form3::~Form3() = default;

void Form3::GoBack() {
    m_navigator.ShowMainWindow();
    close();
}

}  // namespace nuvaro
