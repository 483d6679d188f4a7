// Every text the three windows show is drawn without missing glyphs by the font actually used,
// Arabic reads right to left where a control is right-to-left, and the input controls carry
// the Arabic names a screen reader announces.
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QGroupBox>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTextLayout>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <functional>

#include "tests/support/fake_navigator.h"
#include "tests/support/main_window_fixture.h"
#include "ui/about/form3.h"
#include "ui/common/colour_contrast.h"
#include "ui/common/fonts.h"
#include "ui/common/widget_look.h"
#include "ui/contractors/form4.h"
#include "ui/program/program.h"

using namespace nuvaro;
using namespace nuvaro::testing;

namespace {

struct ShownText {
    QString text;
    QFont font;
    Qt::LayoutDirection direction;
    QString where;
};

QList<ShownText> TextsOf(QWidget* window) {
    QList<ShownText> texts;
    const auto add = [&](QWidget* widget, const QString& text, const QFont& font) {
        for (const QString& line : text.split(QRegularExpression("[\r\n\t]"), Qt::SkipEmptyParts)) {
            texts.append({line, font, widget->layoutDirection(), widget->objectName()});
        }
    };
    add(window, window->windowTitle(), window->font());
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (auto* label = qobject_cast<QLabel*>(widget)) add(label, label->text(), label->font());
        if (auto* box = qobject_cast<QLineEdit*>(widget)) add(box, box->text(), box->font());
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            add(button, button->text(), button->font());
        if (auto* group = qobject_cast<QGroupBox*>(widget))
            add(group, group->title(), group->font());
        if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            add(combo, combo->currentText(), combo->font());
            for (int i = 0; i < combo->count(); ++i) add(combo, combo->itemText(i), combo->font());
        }
        if (auto* list = qobject_cast<QListView*>(widget); list && list->model()) {
            const QAbstractItemModel* rows = list->model();
            for (int i = 0; i < rows->rowCount(); ++i) {
                add(list, rows->index(i, 0).data().toString(), list->font());
            }
        }
        if (!widget->toolTip().isEmpty()) add(widget, widget->toolTip(), QToolTip::font());
    }
    return texts;
}

QTextLayout* LaidOut(const ShownText& shown) {
    auto* layout = new QTextLayout(shown.text, shown.font);
    QTextOption option;
    option.setTextDirection(shown.direction);
    layout->setTextOption(option);
    layout->beginLayout();
    layout->createLine().setLineWidth(100000);
    layout->endLayout();
    return layout;
}

bool IsArabicLetter(QChar c) { return c.script() == QChar::Script_Arabic && c.isLetter(); }

void CheckWindow(QWidget* window) {
    const auto texts = TextsOf(window);
    QVERIFY(!texts.isEmpty());
    for (const ShownText& shown : texts) {
        std::unique_ptr<QTextLayout> layout(LaidOut(shown));
        for (const QGlyphRun& run : layout->glyphRuns()) {
            for (const quint32 glyph : run.glyphIndexes()) {
                QVERIFY2(glyph != 0,
                         qPrintable(shown.where + ": a glyph is missing in \"" + shown.text +
                                    "\" (" + run.rawFont().familyName() + ")"));
            }
        }
        // A right-to-left control that starts with an Arabic letter puts it at the right.
        if (shown.direction == Qt::RightToLeft && IsArabicLetter(shown.text.front()) &&
            shown.text.size() > 1) {
            const QTextLine line = layout->lineAt(0);
            QVERIFY2(line.cursorToX(0) > line.cursorToX(static_cast<int>(shown.text.size())),
                     qPrintable(shown.where + " does not read right to left: " + shown.text));
        }
    }
}

// What a screen reader announces: the control's name, or for a combo box (whose name is its
// text on Linux) the label it is labelled by.
QString AccessibleName(QWidget* widget) {
    QAccessibleInterface* control = QAccessible::queryAccessibleInterface(widget);
    if (qobject_cast<QComboBox*>(widget)) {
        const auto labels = control->relations(QAccessible::Label);
        if (labels.isEmpty()) return {};
        return labels.front().first->text(QAccessible::Name);
    }
    return control->text(QAccessible::Name);
}

// How far a mark stands out from what lies behind it, as it is drawn: the window is drawn as it
// is and again with the mark's colour role made transparent on the widget that paints it; the
// pixels of `area` that differ are the mark's, and the strongest of them gives its contrast.
double DrawnContrast(QWidget* window, QWidget* painter, QPalette::ColorRole role,
                     const QRect& area) {
    const QImage shown = window->grab().toImage();
    const QPalette before = painter->palette();
    QPalette bare = before;
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        bare.setColor(group, role, Qt::transparent);
    }
    painter->setPalette(bare);
    const QImage unmarked = window->grab().toImage();
    painter->setPalette(before);
    double strongest = 1;
    const QRect inside = area.intersected(shown.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (shown.pixel(x, y) == unmarked.pixel(x, y)) continue;
            strongest =
                std::max(strongest, Contrast(shown.pixelColor(x, y), unmarked.pixelColor(x, y)));
        }
    }
    return strongest;
}

// How many pixels of an area have each colour.
QHash<QRgb, int> ColourCounts(const QImage& image, const QRect& area) {
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) ++counts[image.pixel(x, y)];
    }
    return counts;
}

QColor Commonest(const QHash<QRgb, int>& counts) {
    return QColor::fromRgb(
        std::max_element(counts.keyValueBegin(), counts.keyValueEnd(),
                         [](const auto& a, const auto& b) { return a.second < b.second; })
            ->first);
}

// How far a pick list's arrow stands out from its button: the strongest pixel against the
// button's most common colour, inside the arrow's place (clear of the lines around it). The
// arrow's colour cannot be hidden as a text's can: the styles draw it half opaque whatever the
// palette says.
double ArrowContrast(QWidget* window, QComboBox* combo) {
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.frame = combo->hasFrame();
    option.subControls = QStyle::SC_All;
    // The style gives the arrow's place as it is drawn, mirrored where the list reads right
    // to left.
    const QRect arrow = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                       QStyle::SC_ComboBoxArrow, combo);
    if (arrow.intersects(combo->lineEdit()->geometry())) return 0;
    const QImage shown = window->grab().toImage();
    const QRect inside = arrow.adjusted(4, 4, -4, -4).translated(combo->mapTo(window, QPoint()));
    const QHash<QRgb, int> counts = ColourCounts(shown, inside);
    const QColor button = Commonest(counts);
    double strongest = 1;
    for (const QRgb pixel : counts.keys()) {
        strongest = std::max(strongest, Contrast(QColor::fromRgb(pixel), button));
    }
    return strongest;
}

QRect InWindow(const QWidget* widget) {
    return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
}

// The contrast of every text and every pick list's arrow that a window shows, by name.
QMap<QString, double> DrawnContrasts(QWidget* window) {
    QMap<QString, double> contrasts;
    const QString prefix = window->objectName() + QLatin1Char('.');
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isVisible() || !widget->isEnabled() || widget->objectName().isEmpty()) {
            continue;
        }
        const QString name = prefix + widget->objectName();
        if (auto* label = qobject_cast<QLabel*>(widget); label && !label->text().isEmpty()) {
            contrasts.insert(name,
                             DrawnContrast(window, label, QPalette::WindowText, InWindow(label)));
        } else if (auto* box = qobject_cast<QLineEdit*>(widget); box && !box->text().isEmpty()) {
            contrasts.insert(name, DrawnContrast(window, box, QPalette::Text, InWindow(box)));
        } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            contrasts.insert(name, DrawnContrast(window, combo->lineEdit(), QPalette::Text,
                                                 InWindow(combo->lineEdit())));
            contrasts.insert(name + ".arrow", ArrowContrast(window, combo));
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            contrasts.insert(
                name, DrawnContrast(window, button, button->foregroundRole(), InWindow(button)));
        } else if (auto* list = qobject_cast<QListView*>(widget);
                   list && list->model()->rowCount() > 0) {
            contrasts.insert(name, DrawnContrast(window, list->viewport(), QPalette::Text,
                                                 InWindow(list->viewport())));
        }
    }
    return contrasts;
}

// A dark desktop palette: light text on dark backgrounds, as Qt takes it from GTK's theme
// Adwaita:dark.
QPalette DarkPalette() {
    QPalette dark;
    for (const auto& [role, colour] : {std::pair{QPalette::Window, QColor(50, 50, 50)},
                                       {QPalette::WindowText, QColor(240, 240, 240)},
                                       {QPalette::Base, QColor(36, 36, 36)},
                                       {QPalette::Text, QColor(240, 240, 240)},
                                       {QPalette::Button, QColor(50, 50, 50)},
                                       {QPalette::ButtonText, QColor(240, 240, 240)}}) {
        dark.setColor(role, colour);
    }
    return dark;
}

// The rows of a test run on a light and on a dark desktop.
void LightAndDarkRows() {
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

// The application's palette, the dark one where asked for, while this lives.
class DesktopPalette {
  public:
    explicit DesktopPalette(bool dark) : m_before(QApplication::palette()) {
        if (dark) QApplication::setPalette(DarkPalette());
    }
    ~DesktopPalette() { QApplication::setPalette(m_before); }
    Q_DISABLE_COPY_MOVE(DesktopPalette)

  private:
    QPalette m_before;
};

// The middle of the contrasts of some pixels against one colour.
double MedianContrast(const QList<QColor>& pixels, const QColor& against) {
    if (pixels.isEmpty()) return 1;
    QList<double> contrasts;
    for (const QColor& pixel : pixels) contrasts << Contrast(pixel, against);
    std::sort(contrasts.begin(), contrasts.end());
    return contrasts[contrasts.size() / 2];
}

// How an option button's mark stands out from the frame it lies on, in either state: not
// chosen, the pixels of its place that are not the frame's colour (the commonest of the
// button); chosen, the pixels that choosing changed. The window is drawn in both states with
// the button's handlers held back.
struct MarkContrasts {
    double notChosen;
    double chosen;
};

MarkContrasts OptionMarkContrasts(QWidget* window, QRadioButton* option) {
    QStyleOptionButton style;
    style.initFrom(option);
    const QRect place = option->style()
                            ->subElementRect(QStyle::SE_RadioButtonIndicator, &style, option)
                            .translated(option->mapTo(window, QPoint()));
    const auto drawn = [&](bool chosen) {
        const QSignalBlocker quiet(option);
        const bool exclusive = option->autoExclusive();
        const bool was = option->isChecked();
        option->setAutoExclusive(false);
        option->setChecked(chosen);
        QImage image = window->grab().toImage();
        option->setChecked(was);
        option->setAutoExclusive(exclusive);
        return image;
    };
    const QImage notChosen = drawn(false);
    const QImage chosen = drawn(true);
    const QColor frame = Commonest(ColourCounts(notChosen, InWindow(option)));
    QList<QColor> ring;
    QList<QColor> dot;
    for (int y = place.top(); y <= place.bottom(); ++y) {
        for (int x = place.left(); x <= place.right(); ++x) {
            if (notChosen.pixel(x, y) != frame.rgb()) ring << notChosen.pixelColor(x, y);
            if (chosen.pixel(x, y) != notChosen.pixel(x, y)) dot << chosen.pixelColor(x, y);
        }
    }
    return {MedianContrast(ring, frame), MedianContrast(dot, frame)};
}

// Shows each window of the program in the states a user works in (the main window's list of a
// level, its details with a row, a pension and an award, the contractors with a salary and all
// four results, the about window) and hands each to `look`.
void ForEachWindowAtWork(const std::function<void(QWidget*)>& look) {
    {
        MainWindowFixture f;
        f.WriteScale(StandardScale());
        QVERIFY(f.Open());
        QVERIFY(f.Pick("Combo3", "معلم"));
        QVERIFY(f.Pick("Combo1", "الأول"));
        look(f.window);
        f.Choose("Option4");
        QVERIFY(f.Pick("Combo2", "2"));
        QVERIFY(f.Pick("Combo7", "23"));
        QVERIFY(f.Pick("Combo6", "31"));
        look(f.window);
    }
    RecordingPlatform platform;
    FakeNavigator navigator;
    {
        Form4 contractors(platform, navigator);
        contractors.setAttribute(Qt::WA_DeleteOnClose, false);
        contractors.show();
        TypeText(Child<QLineEdit>(&contractors, "Text1"), "4000");
        for (const char* button : {"Command1", "Command2", "Command3"}) {
            QTest::mouseClick(Child<QWidget>(&contractors, button), Qt::LeftButton);
        }
        QVERIFY(PickItem(Child<QComboBox>(&contractors, "Combo1"), "10"));
        look(&contractors);
    }
    {
        Form3 about(platform, navigator);
        about.setAttribute(Qt::WA_DeleteOnClose, false);
        about.show();
        look(&about);
    }
    QVERIFY(platform.messages.isEmpty());
}

}  // namespace

class TextRenderingTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { InstallFontSubstitutes(); }

    void everyShownTextRenders() { ForEachWindowAtWork(CheckWindow); }

    void controlsAreNamedAfterTheirCaptions() {
        ForEachWindowAtWork([](QWidget* window) {
            const auto name = [window](const char* control) {
                return AccessibleName(Child<QWidget>(window, control));
            };
            if (window->objectName() == QLatin1String("Form4")) {
                QCOMPARE(name("Text1"), QStringLiteral("اكتب الراتب الشهري"));
            }
            if (window->objectName() != QLatin1String("Form1") ||
                !Child<QWidget>(window, "Frame2")->isVisible()) {
                return;
            }
            QCOMPARE(name("Combo3"), QStringLiteral("العمل"));
            QCOMPARE(name("Combo1"), QStringLiteral("المستوى"));
            QCOMPARE(name("Combo2"), QStringLiteral("الدرجة"));
            QCOMPARE(name("Text1"), QStringLiteral("الراتب"));
            QCOMPARE(name("Text12"), QStringLiteral("داخلي"));
            QTest::mouseClick(Child<QWidget>(window, "Option5"), Qt::LeftButton);
            QCOMPARE(name("Combo5"), QStringLiteral("الصافي"));
            QCOMPARE(name("Text5"), QStringLiteral("أصل الراتب"));
            QVERIFY(PickItem(Child<QComboBox>(window, "Combo3"), "موظف"));
            QCOMPARE(name("Combo1"), QStringLiteral("المرتبة"));
        });
    }

    void everyTextAndArrowStandsOutUnderADarkDesktopPalette() {
        // What the desktop colours must stand out by: 4.5:1 for a text, 3:1 for a mark such as
        // a pick list's arrow. A text whose colours the layout fixes reads as the layout draws
        // it, whatever the desktop.
        const auto contrasts = [](bool dark) {
            const QPalette before = QApplication::palette();
            if (dark) QApplication::setPalette(DarkPalette());
            QMap<QString, double> found;
            ForEachWindowAtWork([&](QWidget* window) { found.insert(DrawnContrasts(window)); });
            QApplication::setPalette(before);
            return found;
        };
        const auto light = contrasts(false);
        const auto dark = contrasts(true);
        QVERIFY(dark.size() > 60);
        QVERIFY(dark.contains("Form4.Label1") && dark.contains("Form1.Combo3.arrow"));
        for (const auto& [name, contrast] : dark.asKeyValueRange()) {
            if (std::abs(light.value(name) - contrast) < 0.05) continue;  // the layout's own
            const double needed = name.endsWith(".arrow") ? 3.0 : 4.5;
            QVERIFY2(contrast >= needed, qPrintable(QStringLiteral("%1: %2:1 (%3:1 on a light "
                                                                   "desktop)")
                                                        .arg(name)
                                                        .arg(contrast, 0, 'f', 2)
                                                        .arg(light.value(name), 0, 'f', 2)));
        }
    }

    // Wherever the Tab key stops, a frame at least two pixels wide stands out all round the
    // control by 3:1 from what lay there before, on a light or a dark desktop.
    void theFocusIsSeenEverywhere_data() { LightAndDarkRows(); }
    void theFocusIsSeenEverywhere() {
        QFETCH(bool, dark);
        const DesktopPalette desktop(dark);
        const auto check = [](QWidget* window) {
            const QStringList stops = TabWalk(window);
            QVERIFY2(stops.size() > 2, qPrintable(stops.join(' ')));
            for (const QString& stop : stops) {
                auto* control = window->findChild<QWidget*>(stop);
                QVERIFY2(control, qPrintable(stop));
                if (QWidget* focus = QApplication::focusWidget()) focus->clearFocus();
                const QImage without = window->grab().toImage();
                control->setFocus(Qt::TabFocusReason);
                const QImage with = window->grab().toImage();
                const QRect inside = InWindow(control);
                const QRect around = inside.adjusted(-4, -4, 4, 4).intersected(with.rect());
                int standing = 0;
                for (int y = around.top(); y <= around.bottom(); ++y) {
                    for (int x = around.left(); x <= around.right(); ++x) {
                        if (Contrast(with.pixelColor(x, y), without.pixelColor(x, y)) >= 3) {
                            ++standing;
                        }
                    }
                }
                const int needed = 4 * (inside.width() + inside.height());
                QVERIFY2(standing >= needed, qPrintable(QStringLiteral("%1.%2: %3 of %4 pixels")
                                                            .arg(window->objectName(), stop)
                                                            .arg(standing)
                                                            .arg(needed)));
            }
        };
        ForEachWindowAtWork(check);
    }

    // An option button's mark stands out from its frame by 3:1, chosen and not chosen, on a
    // light or a dark desktop: a dark desktop's dark disc on a white frame, chosen or not, does
    // not tell the choice.
    void optionMarksStandOutChosenOrNot_data() { LightAndDarkRows(); }
    void optionMarksStandOutChosenOrNot() {
        QFETCH(bool, dark);
        const DesktopPalette desktop(dark);
        QStringList seen;
        ForEachWindowAtWork([&](QWidget* window) {
            for (auto* option : window->findChildren<QRadioButton*>()) {
                if (!option->isVisible()) continue;
                const QString name = window->objectName() + '.' + option->objectName();
                seen << name;
                const auto [notChosen, chosen] = OptionMarkContrasts(window, option);
                QVERIFY2(notChosen >= 3 && chosen >= 3,
                         qPrintable(QStringLiteral("%1: %2:1 not chosen, %3:1 chosen")
                                        .arg(name)
                                        .arg(notChosen, 0, 'f', 2)
                                        .arg(chosen, 0, 'f', 2)));
            }
        });
        for (const char* option :
             {"Form1.Option3", "Form1.Option4", "Form1.Option1", "Form1.Option2", "Form1.Option5",
              "Form4.Option1", "Form4.Option2"}) {
            QVERIFY2(seen.contains(option), option);
        }
    }

    // Right to left, numbers stand at the right edge, a few pixels in from the border.
    void numbersStandAtTheRightEdge() {
        MainWindowFixture f;
        f.WriteScale(StandardScale());
        QVERIFY(f.Open());
        QVERIFY(f.Pick("Combo3", "معلم"));
        QVERIFY(f.Pick("Combo1", "الأول"));
        auto* list = f.Get<QListView>("List1");
        const QImage rows = f.window->grab().toImage();
        const QRect first = list->visualRect(list->model()->index(0, 0))
                                .translated(list->viewport()->mapTo(f.window, QPoint()));
        const QRgb background = rows.pixel(first.right() - 1, first.top() + 1);
        int rightmostInk = -1;
        for (int x = first.right(); x >= first.left() && rightmostInk < 0; --x) {
            for (int y = first.top(); y <= first.bottom(); ++y) {
                if (rows.pixel(x, y) != background) rightmostInk = x;
            }
        }
        QVERIFY(rightmostInk > first.right() - 40);  // the degree, at the right
        QVERIFY2(rightmostInk <= first.right() - 4, "the degree touches the border");
        f.window->close();
        RecordingPlatform platform;
        FakeNavigator navigator;
        Form4 contractors(platform, navigator);
        contractors.setAttribute(Qt::WA_DeleteOnClose, false);
        auto* salary = Child<QLineEdit>(&contractors, "Text1");
        QCOMPARE(QStyle::visualAlignment(salary->layoutDirection(), salary->alignment()) &
                     Qt::AlignHorizontal_Mask,
                 Qt::AlignRight | Qt::AlignAbsolute);
        auto* years = Child<QComboBox>(&contractors, "Combo1");
        for (const Qt::Alignment alignment :
             {years->lineEdit()->alignment(),
              years->itemData(0, Qt::TextAlignmentRole).value<Qt::Alignment>()}) {
            QCOMPARE(alignment & Qt::AlignHorizontal_Mask, Qt::AlignRight | Qt::AlignAbsolute);
        }
    }

    // An auto-size label takes the size Qt would give it, measured once: every label of the
    // windows at work, and labels of every alignment, reading direction and font the layouts
    // use, beside labels Qt measures otherwise (margins, mnemonics, rich or wrapped text).
    void labelsAreMeasuredAsQtMeasuresThem() {
        ForEachWindowAtWork([](QWidget* window) {
            for (QLabel* label : window->findChildren<QLabel*>()) {
                QVERIFY2(TextSize(label) == label->sizeHint(), qPrintable(label->objectName()));
            }
        });
        QWidget window;
        window.setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
        QFont title(QStringLiteral("Tahoma"), 12);
        title.setBold(true);
        const QString texts[] = {QStringLiteral("المستوى"), QStringLiteral(" التصفية"),
                                 QStringLiteral("عدد السنوات 12"), QStringLiteral("Nuvaro 4.0"),
                                 QStringLiteral("2000")};
        const Qt::Alignment alignments[] = {
            Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignRight | Qt::AlignVCenter, Qt::AlignCenter,
            Qt::AlignHCenter | Qt::AlignTop, Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignBottom};
        for (const QFont& font : {window.font(), QFont(QStringLiteral("MS Sans Serif"), 10), title,
                                  QFont(QStringLiteral("Traditional Arabic"), 11)}) {
            for (const QString& text : texts) {
                for (const Qt::Alignment alignment : alignments) {
                    for (const Qt::LayoutDirection direction : {Qt::RightToLeft, Qt::LeftToRight}) {
                        QLabel label(text, &window);
                        label.setFont(font);
                        label.setAlignment(alignment);
                        label.setLayoutDirection(direction);
                        const QString where =
                            QStringLiteral("%1 in %2, alignment %3, %4")
                                .arg(text, font.toString())
                                .arg(alignment.toInt())
                                .arg(direction == Qt::RightToLeft ? "right to left"
                                                                  : "left to right");
                        QVERIFY2(TextSize(&label) == label.sizeHint(), qPrintable(where));
                    }
                }
            }
        }
        QLabel buddy(&window);
        const std::function<void(QLabel&)> others[] = {
            [](QLabel& label) { label.setMargin(3); },
            [](QLabel& label) { label.setIndent(5); },
            [](QLabel& label) { label.setFrameStyle(QFrame::Box); },
            [](QLabel& label) { label.setMinimumWidth(300); },
            [&](QLabel& label) {
                label.setText(QStringLiteral("ال&مستوى"));
                label.setBuddy(&buddy);
            },
            [](QLabel& label) { label.setText(QStringLiteral("<b>المستوى</b>")); },
            [](QLabel& label) {
                label.setText(QStringLiteral("حدد عدد سنوات الخدمة ").repeated(8));
                label.setWordWrap(true);
            },
            [](QLabel& label) { label.setTextInteractionFlags(Qt::TextSelectableByMouse); },
        };
        for (const auto& make : others) {
            QLabel label(QStringLiteral("المستوى"), &window);
            make(label);
            QCOMPARE(TextSize(&label), label.sizeHint());
        }
    }

    // While the program's look lives, a font that names a family missing here, one a stand-in
    // serves, names the stand-in as soon as a widget is given it: every other property kept,
    // the same pixels as the substitution draws. An installed family is left alone, and so is
    // every font once the look is gone.
    void missingFamiliesNameTheirStandInsWhenSet() {
        const QString standIn = QStringLiteral("DejaVu Sans Condensed");
        const QStringList families = QFontDatabase::families();
        if (families.contains(QStringLiteral("MS Sans Serif"), Qt::CaseInsensitive) ||
            families.contains(QStringLiteral("Tahoma"), Qt::CaseInsensitive) ||
            !families.contains(standIn, Qt::CaseInsensitive)) {
            QSKIP("the windows' families are installed here, or their stand-in is not");
        }
        const auto picture = [](const QFont& font) {
            QImage image(240, 40, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setFont(font);
            painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("حدد المستوى 12"));
            return image;
        };
        QFont title(QStringLiteral("Tahoma"), 12);
        title.setBold(true);
        const QFont named[] = {QFont(QStringLiteral("MS Sans Serif"), 8),
                               QFont(QStringLiteral("MS Sans Serif"), 10), title};
        {
            const ProgramLook look;
            QCOMPARE(QApplication::font().families(), QStringList{standIn});
            QCOMPARE(QApplication::font().pointSize(), 8);
            QWidget window;
            for (const QFont& font : named) {
                QLabel label(&window);
                label.setFont(font);
                QCOMPARE(label.font().families(), QStringList{standIn});
                QCOMPARE(label.font().pointSize(), font.pointSize());
                QCOMPARE(label.font().bold(), font.bold());
                QCOMPARE(QFontInfo(label.font()).family(), QFontInfo(font).family());
                QCOMPARE(picture(label.font()), picture(font));
            }
            QLabel installed(&window);
            installed.setFont(QFont(standIn, 9));
            QCOMPARE(installed.font().families(), QStringList{standIn});
            installed.setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
            QCOMPARE(installed.font().families(), QStringList{QStringLiteral("DejaVu Sans")});
        }
        QLabel after;
        after.setFont(named[0]);
        QCOMPARE(after.font().families(), QStringList{QStringLiteral("MS Sans Serif")});
    }

    void standardMenusSpeakArabic() {
        const ProgramLook look;
        QLineEdit box;
        std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
        int shown = 0;
        for (const QAction* action : menu->actions()) {
            if (action->isSeparator()) continue;
            ++shown;
            const QString text = action->text();
            QVERIFY2(std::any_of(text.begin(), text.end(), IsArabicLetter), qPrintable(text));
        }
        QVERIFY(shown >= 5);  // undo, redo, cut, copy, paste, delete, select all
    }
};

QTEST_MAIN(TextRenderingTest)
#include "text_rendering_test.moc"
