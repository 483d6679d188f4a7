#include "ui/common/fonts.h"

#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QWidget>
#include <algorithm>

namespace nuvaro {
namespace {

struct Substitute {
    const char* family;
    const char* standIn;
};

constexpr Substitute kSubstitutes[] = {
    {"MS Sans Serif", "DejaVu Sans Condensed"},
    {"Tahoma", "DejaVu Sans Condensed"},
    {"Arial", "DejaVu Sans Condensed"},
    {"Traditional Arabic", "Amiri"},
};

// A family of the font database's list, which names a family found in several foundries once
// for each, as "Family [Foundry]".
bool Lists(const QStringList& families, const QString& family) {
    return std::ranges::any_of(families, [&](const QString& listed) {
        return listed.compare(family, Qt::CaseInsensitive) == 0 ||
               listed.startsWith(family + QStringLiteral(" ["), Qt::CaseInsensitive);
    });
}

}  // namespace

void InstallFontSubstitutes() {
    // A substitute is tried only when the family itself is not installed: the fonts the
    // windows do not set, a printed page's, for one.
    for (const Substitute& substitute : kSubstitutes) {
        QFont::insertSubstitution(QString::fromLatin1(substitute.family),
                                  QString::fromLatin1(substitute.standIn));
    }
}

StandInFamilies::StandInFamilies() {
    // The windows' first text loads the whole database anyway.
    const QStringList families = QFontDatabase::families();
    for (const Substitute& substitute : kSubstitutes) {
        const QString family = QString::fromLatin1(substitute.family);
        const QString standIn = QString::fromLatin1(substitute.standIn);
        if (!Lists(families, family) && Lists(families, standIn)) {
            m_standIns.insert(family.toLower(), standIn);
        }
    }
    if (!m_standIns.isEmpty()) QApplication::instance()->installEventFilter(this);
}

QFont StandInFamilies::Resolved(const QFont& font) const {
    const QStringList families = font.families();
    if (families.isEmpty()) return font;
    const auto standIn = m_standIns.constFind(families.first().toLower());
    if (standIn == m_standIns.cend()) return font;
    QFont resolved = font;
    resolved.setFamilies({*standIn});
    return resolved;
}

bool StandInFamilies::eventFilter(QObject* watched, QEvent* event) {
    // Sent as the font is set, before the widget lays out any text in it; the widget's own
    // handling of the change then sees the stand-in.
    if (event->type() == QEvent::FontChange && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        const QFont resolved = Resolved(widget->font());
        if (resolved.families() != widget->font().families()) widget->setFont(resolved);
    }
    return false;
}

}  // namespace nuvaro
