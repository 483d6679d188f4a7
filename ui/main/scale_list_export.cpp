#include "scale_list_export.h"

#include <QStringEncoder>
#include <array>

namespace nuvaro {
namespace {
const QString kLineEnd = QStringLiteral("\r\n");
}

QString ExportText(const QString& title, const QStringList& captions, const QStringList& rows,
                   ExportVariant variant) {
    static constexpr std::array<int, 9> kClipboardBlanks{1, 3, 4, 3, 4, 5, 3, 4, 3};
    QString text = QStringLiteral("(((((((  ") + title + QStringLiteral("  ))))))))") + kLineEnd +
                   QString(41, '-') + kLineEnd + kLineEnd;
    for (qsizetype i = 0; i < captions.size(); ++i) {
        text += captions[i];
        text +=
            variant == ExportVariant::File ? QString('\t') : QString(kClipboardBlanks[i % 9], ' ');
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
    return !name.contains('/') && !name.contains('\\') && !name.contains(QChar(0)) && name != "." &&
           name != "..";
}

}  // namespace nuvaro
