// Every text the three windows show is drawn without missing glyphs by the font actually used,
// Arabic reads right to left where a control is right-to-left, and the input controls carry
// the Arabic names a screen reader announces.
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QGlyphRun>
#include <QGroupBox>
#include <QMenu>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextLayout>
#include <QToolTip>
#include <cmath>

#include "tests/support/fake_navigator.h"
#include "tests/support/main_window_fixture.h"
#include "ui/common/fonts.h"
#include "ui/windows/form3.h"
#include "ui/windows/form4.h"
#include "ui/windows/program.h"

using namespace nuvaro;
using namespace nuvaro::testing;

namespace {

// One line of text with the font and direction it is drawn in. The field where holds the widget's
// object name, which labels failures and lets ShownColours find the widget again.
struct ShownText {
    QString text;
    QFont font;
    Qt::LayoutDirection direction;
    QString where;
};

// Collects the window title and then the texts of all descendants, hidden and disabled ones
// included; ShownColours does its own filtering. One widget can give several entries.
QList<ShownText> TextsOf(QWidget* window) {
    QList<ShownText> texts;
    const auto add = [&](QWidget* widget, const QString& text, const QFont& font) {
        // Splitting "A\r\nB" gives "A" and "B". Empty parts are dropped, so no entry is ever
        // empty, and CheckWindow relies on that when it takes the first character.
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
            // The items not currently chosen are checked too, since the user sees them once the
            // list drops down.
            for (int i = 0; i < combo->count(); ++i) add(combo, combo->itemText(i), combo->font());
        }
        if (auto* list = qobject_cast<QListView*>(widget); list && list->model()) {
            const QAbstractItemModel* rows = list->model();
            for (int i = 0; i < rows->rowCount(); ++i) {
                add(list, rows->index(i, 0).data().toString(), list->font());
            }
        }
        // A tooltip is drawn in the tooltip font, not in that of the widget it belongs to.
        if (!widget->toolTip().isEmpty()) add(widget, widget->toolTip(), QToolTip::font());
    }
    return texts;
}

// Lays the text out as one line in the widget's own direction. The caller owns the result, which
// is on the heap because a QTextLayout cannot be copied.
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

// Both tests are needed: the Arabic script also has signs that are not letters.
bool IsArabicLetter(QChar c) { return c.script() == QChar::Script_Arabic && c.isLetter(); }

// A failing QVERIFY returns from this function only, so the calling test is marked as failed but
// carries on with its next statement.
void CheckWindow(QWidget* window) {
    const auto texts = TextsOf(window);
    QVERIFY(!texts.isEmpty());
    for (const ShownText& shown : texts) {
        // The unique_ptr frees the layout even when a check below returns early.
        std::unique_ptr<QTextLayout> layout(LaidOut(shown));
        for (const QGlyphRun& run : layout->glyphRuns()) {
            for (const quint32 glyph : run.glyphIndexes()) {
                // Glyph 0 is the font's "missing character" shape. Qt starts a new run where it
                // falls back to another font, so the message names the font that was really used.
                QVERIFY2(glyph != 0,
                         qPrintable(shown.where + ": a glyph is missing in \"" + shown.text +
                                    "\" (" + run.rawFont().familyName() + ")"));
            }
        }
        // A right-to-left control that starts with an Arabic letter puts it at the right.
        if (shown.direction == Qt::RightToLeft && IsArabicLetter(shown.text.front()) &&
            shown.text.size() > 1) {
            // Compares where the text starts with where it ends. For a text 40 wide read right to
            // left, the start lies 40 to the right of the end; read left to right, it would lie 40
            // to the left.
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
        // Without a label the name is empty, so a comparison with an expected name fails instead
        // of reading a missing entry.
        if (labels.isEmpty()) return {};
        return labels.front().first->text(QAccessible::Name);
    }
    return control->text(QAccessible::Name);
}

// The colour of a widget's text and of what lies behind it: its own background where it paints
// one, else that of the nearest container that does.
struct TextColours {
    QColor text;
    QColor background;
    // Two pairs are equal only if text and background both match, which is how the dark palette
    // test recognises colours the desktop does not change.
    bool operator==(const TextColours&) const = default;
};

// Takes the text colour from the widget that draws the text, then walks up the parents until one
// paints a background. In an editable combo box the inner line edit draws the text, so the walk
// starts there.
TextColours ColoursOf(QWidget* widget) {
    QWidget* painter = widget;
    if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->lineEdit()) {
        painter = combo->lineEdit();
    }
    const QColor text = painter->palette().color(painter->foregroundRole());
    for (QWidget* behind = painter; behind; behind = behind->parentWidget()) {
        // A radio button draws its label straight onto its container, so unlike other buttons it
        // does not end the walk.
        const bool button =
            qobject_cast<QAbstractButton*>(behind) && !qobject_cast<QRadioButton*>(behind);
        const bool paints = behind->autoFillBackground() || behind->isWindow() ||
                            qobject_cast<QLineEdit*>(behind) || button;
        if (paints) return {text, behind->palette().color(behind->backgroundRole())};
    }
    // A widget without a parent counts as a window, so the walk normally ends inside the loop and
    // this is only a fallback.
    return {text, Qt::white};
}

// Relative luminance as WCAG defines it: each sRGB channel is made linear, then weighted. Black
// gives 0 and white gives 1.
double Luminance(const QColor& colour) {
    const auto channel = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}

// Taking the larger value first makes the order of the colours irrelevant. The result runs from 1
// for equal luminance to 21 for black and white; grey 238 on grey 36 gives about 13.4.
double Contrast(const TextColours& colours) {
    const double a = Luminance(colours.text);
    const double b = Luminance(colours.background);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// The colours of every visible, enabled control that shows a text.
QMap<QString, TextColours> ShownColours(QWidget* window) {
    QMap<QString, TextColours> colours;
    for (const ShownText& shown : TextsOf(window)) {
        // findChild searches descendants only, so the window itself, which supplies the title
        // entry, has to be matched separately.
        auto* widget =
            window->objectName() == shown.where ? window : window->findChild<QWidget*>(shown.where);
        // isVisible is true only once the window is shown, so callers must show it first.
        if (!widget || !widget->isVisible() || !widget->isEnabled()) continue;
        colours.insert(shown.where, ColoursOf(widget));
    }
    return colours;
}

// A dark desktop palette: light text on dark backgrounds.
QPalette DarkPalette() {
    QPalette dark;
    for (const auto& [role, colour] : {std::pair{QPalette::Window, QColor(36, 36, 36)},
                                       {QPalette::WindowText, QColor(238, 238, 238)},
                                       {QPalette::Base, QColor(24, 24, 24)},
                                       {QPalette::Text, QColor(238, 238, 238)},
                                       {QPalette::Button, QColor(48, 48, 48)},
                                       {QPalette::ButtonText, QColor(238, 238, 238)}}) {
        // Without a colour group, setColor sets the active, inactive and disabled groups alike.
        dark.setColor(role, colour);
    }
    return dark;
}

}  // namespace

// Each private slot is a test that builds its own windows. Qt Test runs initTestCase once before
// the others, so the font substitutes are installed before any text is measured.
class TextRenderingTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { InstallFontSubstitutes(); }

    void mainWindowTextsRender() {
        MainWindowFixture f;
        f.WriteScale(StandardScale());
        QVERIFY(f.Open());
        QVERIFY(f.Pick("Combo3", "معلم"));
        QVERIFY(f.Pick("Combo1", "الأول"));
        CheckWindow(f.window);
        f.Choose("Option4");
        QVERIFY(f.Pick("Combo2", "2"));
        QVERIFY(f.Pick("Combo7", "23"));
        QVERIFY(f.Pick("Combo6", "31"));
        // Checks the window again, because the choices made since the first check can change which
        // texts it holds.
        CheckWindow(f.window);
        QCOMPARE(AccessibleName(f.Get<QWidget>("Combo3")), QStringLiteral("العمل"));
        QCOMPARE(AccessibleName(f.Get<QWidget>("Combo1")), QStringLiteral("المستوى"));
        QCOMPARE(AccessibleName(f.Get<QWidget>("Combo2")), QStringLiteral("الدرجة"));
        QCOMPARE(AccessibleName(f.Get<QWidget>("Text1")), QStringLiteral("الراتب"));
        QCOMPARE(AccessibleName(f.Get<QWidget>("Text12")), QStringLiteral("داخلي"));
        f.Choose("Option5");
        QCOMPARE(AccessibleName(f.Get<QWidget>("Combo5")), QStringLiteral("الصافي"));
        QCOMPARE(AccessibleName(f.Get<QWidget>("Text5")), QStringLiteral("أصل الراتب"));
        // Choosing another job relabels Combo1, and its accessible name must follow the label.
        QVERIFY(f.Pick("Combo3", "موظف"));
        QCOMPARE(AccessibleName(f.Get<QWidget>("Combo1")), QStringLiteral("المرتبة"));
        QCOMPARE(f.platform.TakeMessages().size(), 0);
    }

    void everyTextStandsOutUnderADarkDesktopPalette() {
        // A text whose colours the desktop decides must reach 4.5:1; one whose colours the
        // layout fixes reads as the layout draws it, whatever the desktop.
        const auto colours = [](bool dark) {
            // The palette belongs to the whole application, so it is saved here and put back
            // before returning; otherwise the dark colours would leak into later tests.
            const QPalette before = QApplication::palette();
            if (dark) QApplication::setPalette(DarkPalette());
            MainWindowFixture f;
            f.WriteScale(StandardScale());
            QMap<QString, TextColours> found;
            // QVERIFY returns no value and so cannot be used in this lambda. A step that fails
            // just leaves its entries out of the map.
            if (f.Open() && f.Pick("Combo3", "معلم") && f.Pick("Combo1", "الأول")) {
                found = ShownColours(f.window);
                f.Choose("Option4");
                if (f.Pick("Combo2", "2") && f.Pick("Combo7", "23"))
                    found.insert(ShownColours(f.window));
            }
            RecordingPlatform platform;
            FakeNavigator navigator;
            {
                Form4 contractors(platform, navigator);
                // The window lives on the stack, so closing it must not delete it.
                contractors.setAttribute(Qt::WA_DeleteOnClose, false);
                contractors.show();
                for (const auto& [name, colour] : ShownColours(&contractors).asKeyValueRange()) {
                    // The prefix keeps names apart that the windows share, such as Combo1; without
                    // it one entry would overwrite the other.
                    found.insert("Form4." + name, colour);
                }
            }
            {
                Form3 about(platform, navigator);
                about.setAttribute(Qt::WA_DeleteOnClose, false);
                about.show();
                for (const auto& [name, colour] : ShownColours(&about).asKeyValueRange()) {
                    found.insert("Form3." + name, colour);
                }
            }
            QApplication::setPalette(before);
            return found;
        };
        const auto light = colours(false);
        const auto dark = colours(true);
        // Keeps the loop below from passing merely because few or no controls were found.
        QVERIFY(dark.size() > 30);
        for (const auto& [name, shown] : dark.asKeyValueRange()) {
            // A name absent from the light run yields default, invalid colours, which do not
            // match, so its contrast is still checked.
            if (light.value(name) == shown) continue;  // the layout's own colours
            QVERIFY2(Contrast(shown) >= 4.5,
                     qPrintable(QStringLiteral("%1: %2 on %3, %4:1")
                                    .arg(name, shown.text.name(), shown.background.name())
                                    .arg(Contrast(shown), 0, 'f', 2)));
        }
    }

    void standardMenusSpeakArabic() {
        // Nothing reads this object, but it must exist before the menu, whose texts are fixed when
        // its actions are created.
        const ProgramLook look;
        QLineEdit box;
        // The caller owns the menu. Being declared after the box, it is destroyed first, while its
        // parent still exists.
        std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
        int shown = 0;
        for (const QAction* action : menu->actions()) {
            if (action->isSeparator()) continue;
            ++shown;
            const QString text = action->text();
            // One Arabic letter is enough, because an action's text may also carry a Latin
            // shortcut such as Ctrl+X.
            QVERIFY2(std::any_of(text.begin(), text.end(), IsArabicLetter), qPrintable(text));
        }
        QVERIFY(shown >= 5);  // undo, redo, cut, copy, paste, delete, select all
    }

    void secondaryWindowTextsRender() {
        RecordingPlatform platform;
        FakeNavigator navigator;
        auto* contractors = new Form4(platform, navigator);
        contractors->show();
        auto* salary = Child<QLineEdit>(contractors, "Text1");
        // The typing, clicks and choice come before CheckWindow so that the texts they bring up
        // are checked as well.
        TypeText(salary, "4000");
        for (const char* button : {"Command1", "Command2", "Command3"}) {
            QTest::mouseClick(Child<QWidget>(contractors, button), Qt::LeftButton);
        }
        QVERIFY(PickItem(Child<QComboBox>(contractors, "Combo1"), "10"));
        CheckWindow(contractors);
        QCOMPARE(AccessibleName(salary), QStringLiteral("اكتب الراتب الشهري"));
        delete contractors;
        auto* about = new Form3(platform, navigator);
        about->show();
        CheckWindow(about);
        delete about;
        // Neither window may have raised a message along the way.
        QVERIFY(platform.messages.isEmpty());
    }
};

// Creates the QApplication that widgets need and runs the slots. The .moc include below is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TextRenderingTest)
#include "text_rendering_test.moc"
