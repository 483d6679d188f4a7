#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace nuvaro::testing {

// The text of a PDF's pages as pdftotext lays it out, one page at a time.
inline QStringList PdfPages(const QString& path) {
    QStringList pages;
    for (int page = 1;; ++page) {
        QProcess pdftotext;
        pdftotext.start(QStringLiteral("pdftotext"),
                        {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page),
                         QStringLiteral("-l"), QString::number(page), path, QStringLiteral("-")});
        if (!pdftotext.waitForFinished(30000) || pdftotext.exitCode() != 0) break;
        // The shaped Arabic comes back as presentation forms, between direction marks.
        QString text = QString::fromUtf8(pdftotext.readAllStandardOutput())
                           .normalized(QString::NormalizationForm_KC);
        text.remove(QRegularExpression(QStringLiteral("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}]")));
        if (text.trimmed().isEmpty()) break;
        pages << text;
    }
    return pages;
}

}  // namespace nuvaro::testing
