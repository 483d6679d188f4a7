#include "ui/main/scale_list_export.h"

#include <QRegularExpression>
#include <QStringEncoder>
#include <algorithm>
#include <array>

namespace nuvaro {
namespace {
const QString kLineEnd = QStringLiteral("\r\n");
}

QString ExportText(const QString& title, const QStringList& captions, const QStringList& rows,
                   ExportVariant variant) {
    static constexpr std::array<int, 9> kClipboardBlanks{1, 3, 4, 3, 4, 5, 3, 4, 3};
    // Seven brackets open the title and eight close it: the established heading of the export.
    QString text = QStringLiteral("(((((((  ") + title + QStringLiteral("  ))))))))") + kLineEnd +
                   QString(41, u'-') + kLineEnd + kLineEnd;
    for (qsizetype i = 0; i < captions.size(); ++i) {
        text += captions[i];
        text +=
            variant == ExportVariant::File
                ? QString(u'\t')
                : QString(kClipboardBlanks[static_cast<std::size_t>(i) % kClipboardBlanks.size()],
                          u' ');
    }
    text += kLineEnd;
    for (const QString& row : rows) text += row + kLineEnd;
    return text;
}

QByteArray ExportFileBytes(const QString& text) {
    // Qt's system encoding is the ANSI code page on Windows and UTF-8 everywhere else.
    QStringEncoder encoder(QStringEncoder::System);
    return encoder.encode(text);
}

bool IsPlainFileName(const QString& name) {
    if (name == QStringLiteral(".") || name == QStringLiteral("..")) return false;
    // What Windows cannot hold is refused everywhere, so a name works on every system: its
    // forbidden characters, control characters and the device names, with or without an
    // extension. A trailing dot or blank is kept: ".txt" follows it.
    static const QString kForbidden = QStringLiteral("/\\:*?\"<>|");
    const bool badCharacter = std::any_of(name.begin(), name.end(), [](QChar c) {
        return c.unicode() < 32 || kForbidden.contains(c);
    });
    if (badCharacter) return false;
    static const QRegularExpression kDeviceName(
        QStringLiteral("^(CON|PRN|AUX|NUL|COM[1-9]|LPT[1-9])(\\..*)?$"),
        QRegularExpression::CaseInsensitiveOption);
    return !kDeviceName.match(name).hasMatch();
}

}  // namespace nuvaro
