/*
 * Drives the main window through a fixture whose platform records messages, calls, opened files
 * and clipboard text, and checks how the scale list is exported, copied and refused. A typical
 * test picks a job and a level, may type a name, triggers the save and compares the file with text
 * built here from the rows on show. A new fixture surrounds each data row, and its cleanup fails
 * when messages are left, so a test has to take the messages it causes. Two tests call the helpers
 * that word folders and faults directly, for cases the window cannot bring about on every machine.
 */
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>

#ifdef Q_OS_WIN
#include <windows.h>
#endif
#ifdef Q_OS_UNIX
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#endif

#include "scale/cp1256.h"
#include "scale/list_export.h"
#include "tests/support/main_window_fixture.h"
#include "ui/common/saved_files.h"
#include "ui/main/scale_list_export.h"

using namespace nuvaro;
using namespace nuvaro::testing;

using Message = RecordingPlatform::Message;

namespace {

// Tabs part the columns, and one more follows the last column before the line break.
const QString kHeaderFile =
    QStringLiteral("الدرجة\tالراتب\tالعلاوة\tالنقل\tالمجموع\tالتقاعد\tالصافي\tداخلي\tخارجي\t\r\n");
// The clipboard's header is padded with blanks instead of tabs, so the file and the copy each need
// their own expected text.
const QString kHeaderClipboard = QStringLiteral(
    "الدرجة الراتب   العلاوة    النقل   المجموع    التقاعد     الصافي   داخلي    خارجي   \r\n");

QString Heading(const QString& title) {
    return "(((((((  " + title + "  ))))))))\r\n" + QString(41, '-') + "\r\n\r\n";
}

// The bytes of an export, which always holds Arabic letters: UTF-8 on Linux. On Windows the
// ANSI code page where it is Arabic (1256); on an English or French system (1252), which has
// no Arabic letter, UTF-8 after a byte-order mark.
QByteArray FileBytes(const QString& text) {
#ifdef Q_OS_WIN
    if (GetACP() == 1256)
        return QByteArray::fromStdString(Utf8ToCp1256(text.toStdString()).value());
    return "\xEF\xBB\xBF" + text.toUtf8();
#else
    return text.toUtf8();
#endif
}

}  // namespace

// Qt Test runs a slot once for each row of the slot named after it with _data, and calls init and
// cleanup around every row.
class ExportTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<MainWindowFixture> f;

    // Asks the platform on each call, so the path follows when a test gives the fixture another
    // export folder.
    QString ExportPath(const QString& name) const {
        return f->platform.ExportFolder() + "/" + name;
    }
    // A failed QVERIFY returns from this helper alone: the failure is recorded, but the calling
    // test goes on and may report further ones.
    void PickLevel(const QString& job, const QString& level) {
        QVERIFY(f->Open());
        QVERIFY(f->Pick("Combo3", job));
        QVERIFY(f->Pick("Combo1", level));
    }
    // Clears the box before typing, so an empty name really leaves it empty instead of keeping the
    // name proposed there.
    void TypeName(const QString& name) {
        auto* box = f->Get<QLineEdit>("Text7");
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        TypeText(box, name);
    }
    // The click is handled before mouseClick returns, so tests can look at the file and the
    // messages straight afterwards.
    void Write() { QTest::mouseClick(f->Get<QPushButton>("Command3"), Qt::LeftButton); }

  private slots:
    // The scale is written before PickLevel opens the window; a test that needs other folders
    // replaces the platform between the two.
    void init() {
        f = std::make_unique<MainWindowFixture>();
        f->WriteScale(StandardScale());
    }
    // A message no test took fails here. The comparison then returns before the reset, and the
    // next init replaces the old fixture instead.
    void cleanup() {
        QCOMPARE(f->platform.TakeMessages(), QList<Message>{});
        f.reset();
    }

    void writesTheListConfirmsThenOpensIt() {
        PickLevel("معلم", "الأول");
        QByteArray whileConfirming;
        // Filled by the hook below while the message is up, which proves the file was complete by
        // then. The hook refers to this local, so no message may show after the test returns.
        f->platform.whileMessageShows = [&] {
            whileConfirming = ReadFile(ExportPath("معلمي المستوى الأول.txt"));
        };
        Write();
        const QString title = QStringLiteral("هذا هو سلم رواتب معلمي المستوى الأول");
        // The join puts line breaks between rows only; the one added here ends the last row.
        const QString rows = f->ListRows().join("\r\n") + "\r\n";
        const QByteArray expected = FileBytes(Heading(title) + kHeaderFile + rows + "\r\n");
        QCOMPARE(ReadFile(ExportPath("معلمي المستوى الأول.txt")), expected);
        QCOMPARE(whileConfirming, expected);  // written before the confirmation
        // The name stands between U+2066 and U+2069, which isolate it as left-to-right text inside
        // the Arabic sentence. The confirmation leaves out .txt, while the refusals further down
        // include it.
        QCOMPARE(f->platform.TakeMessages(),
                 (QList<Message>{
                     {"تم الكتابة إلى ملف باسم \u2066معلمي المستوى الأول\u2069 في مجلد المستندات",
                      "Nuvaro"}}));
        // The file is opened only after the message, never before it.
        QCOMPARE(f->platform.calls, (QStringList{"message", "open"}));
        QCOMPARE(f->platform.opened,
                 QList<QUrl>{QUrl::fromLocalFile(ExportPath("معلمي المستوى الأول.txt"))});
    }

    void anEmptyListStillHasItsHeader() {
        PickLevel("عامل", "( أ )");
        Write();
        // Taken only to satisfy cleanup; the wording is checked elsewhere.
        f->platform.TakeMessages();
        // With no rows, the header's line break is followed directly by the one that closes the
        // file.
        QCOMPARE(ReadFile(ExportPath("عاملي الفئة ( أ ).txt")),
                 FileBytes(Heading("هذا هو سلم رواتب عاملي الفئة ( أ )") + kHeaderFile + "\r\n"));
    }

    void namesAreUsedAsTyped_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("file");
        // The extension is added even where the name already has it.
        QTest::newRow("ends in .txt") << "scale.txt"
                                      << "scale.txt.txt";
        // The prompt alone is refused as no name, but one blank after it makes it a name like
        // others.
        QTest::newRow("prompt and a blank") << "اكتب سم الملف "
                                            << "اكتب سم الملف .txt";
        // Blanks at either end stay: " a " gives " a .txt".
        QTest::newRow("blanks kept") << " a "
                                     << " a .txt";
    }
    void namesAreUsedAsTyped() {
        QFETCH(QString, typed);
        QFETCH(QString, file);
        PickLevel("معلم", "الأول");
        QFile old(ExportPath(file));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an older file, longer than the scale list would ever be ....................");
        old.close();
        TypeName(typed);
        Write();
        // One message in all: replacing the older file brings no question of its own.
        QCOMPARE(f->platform.TakeMessages().size(), 1);
        QVERIFY(ReadFile(ExportPath(file)).startsWith(FileBytes("(((((((  هذا هو سلم")));
        // Compared without FileBytes, which could put a byte-order mark before the line breaks;
        // these are the same bytes in both encodings.
        QVERIFY(ReadFile(ExportPath(file)).endsWith("\r\n\r\n"));
    }

    void refusesNamesAndFailuresWithoutWriting_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        const QString badName = QStringLiteral(
            "لا يصلح هذا اسما للملف: اكتب اسما بلا / \\ : * ? \" < > | وليس اسم "
            "جهاز مثل CON أو NUL");
        QTest::newRow("empty") << ""
                               << "اكتب اسم للملف";
        // The prompt left in the box counts as no name and gets the same message as an empty one.
        QTest::newRow("prompt") << "اكتب سم الملف"
                                << "اكتب اسم للملف";
        // Joined to the export folder, this name would lead to escape.txt one folder up, where the
        // test also looks.
        QTest::newRow("slash") << "../escape" << badName;
        QTest::newRow("backslash") << "a\\b" << badName;
        QTest::newRow("dot dot") << ".." << badName;
        QTest::newRow("dot") << "." << badName;
        // Names Windows cannot hold are refused on every system.
        for (const char* name : {"CON",  "prn",  "Aux.txt", "NUL.tar.gz", "COM1", "lpt9.x",  "COM¹",
                                 "com²", "LPT³", "CONIN$",  "conout$",    "CON ", "nul. .x", "a:b",
                                 "a*b",  "a?b",  "a\"b",    "a<b",        "a>b",  "a|b"}) {
            // Device names are refused in either letter case, with extensions, with blanks or dots
            // after them, and with superscript digits: in NUL.tar.gz the part before the first dot
            // decides.
            QTest::newRow(name) << QString::fromUtf8(name) << badName;
        }
        // With .txt the name has 304 characters, above the 255 common file systems allow. It
        // breaks no rule on characters, so the message gives the file and the reason instead of
        // the advice on names.
        QTest::newRow("too long") << QString(300, 'x')
                                  << "لم يحفظ الملف \u2066" + QString(300, 'x') +
                                         ".txt\u2069 في مجلد المستندات: الاسم أطول مما يحمله القرص";
    }
    void refusesNamesAndFailuresWithoutWriting() {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        PickLevel("معلم", "الأول");
        TypeName(typed);
        Write();
        QCOMPARE(f->platform.TakeMessages(), (QList<Message>{{message, "عفوا"}}));
        // Holds as well where the folder was never made, since QDir calls a missing folder empty.
        QVERIFY(QDir(f->platform.ExportFolder()).isEmpty());
        QVERIFY(!QFile::exists(f->folder.path() + "/escape.txt"));
        QVERIFY(f->platform.opened.isEmpty());
    }

    void anExportFolderThatCannotBeMadeGetsAMessage() {
        // A file stands where the folder should be made.
        QFile blocker(f->folder.path() + "/blocker");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // Assigning into the fixture's platform keeps the object in place, so references to it
        // stay valid and see the new folders. No folder can be made beneath a regular file, so
        // docs stays missing.
        f->platform =
            RecordingPlatform(f->folder.path() + "/program", f->folder.path() + "/blocker/docs");
        PickLevel("معلم", "الأول");
        Write();
        QCOMPARE(f->platform.TakeMessages(),
                 (QList<Message>{{"لم يحفظ الملف \u2066معلمي المستوى الأول.txt\u2069 في مجلد "
                                  "المستندات: المجلد غير موجود",
                                  "عفوا"}}));
        QVERIFY(f->platform.opened.isEmpty());
    }

    void aMissingExportFolderIsMadeAndAnUnknownOneRefused() {
        // Neither new nor docs exists yet, so the save has to make both levels.
        f->platform =
            RecordingPlatform(f->folder.path() + "/program", f->folder.path() + "/new/docs");
        PickLevel("معلم", "الأول");
        Write();
        QCOMPARE(f->platform.TakeMessages().size(), 1);
        QVERIFY(QFile::exists(f->folder.path() + "/new/docs/معلمي المستوى الأول.txt"));
        QCOMPARE(f->platform.opened, QList<QUrl>{QUrl::fromLocalFile(
                                         f->folder.path() + "/new/docs/معلمي المستوى الأول.txt")});
        // The assignment also replaces what was recorded, so the check below that nothing was
        // opened is not upset by the file opened in the first half.
        f->platform = RecordingPlatform(f->folder.path() + "/program", QString());
        PickLevel("معلم", "الأول");
        Write();
        QCOMPARE(
            f->platform.TakeMessages(),
            (QList<Message>{{"لم يعرف مجلد المستندات لهذا المستخدم، فلم يكتب الملف", "عفوا"}}));
        QVERIFY(f->platform.opened.isEmpty());
    }

    // The messages say where a file lies: drive C only at its root.
    void theFolderIsSaidAsItIs_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("documents");
        QTest::addColumn<QString>("phrase");
        const QString documents = QStringLiteral("C:/Users/clerk/Documents");
        // The root of C has its own phrase even though the documents folder lies on the same
        // drive.
        QTest::newRow("root of C") << "C:/" << documents << " على محرك السي";
        QTest::newRow("documents") << documents << documents << " في مجلد المستندات";
#ifdef Q_OS_WIN
        // The shell's own way of writing them.
        QTest::newRow("root of c, backslash") << "c:\\" << documents << " على محرك السي";
        // On Windows the two match despite the slashes, the letter case and the separator at the
        // end.
        QTest::newRow("documents, backslashes, other letter case")
            << "c:\\users\\clerk\\Documents\\" << documents << " في مجلد المستندات";
#endif
        // toNativeSeparators gives C:\Reports on Windows and leaves the slashes elsewhere, so the
        // row holds on both.
        QTest::newRow("a folder on C")
            << "C:/Reports" << documents
            << " في المجلد \u2066" + QDir::toNativeSeparators("C:/Reports") + "\u2069";
        QTest::newRow("another drive's root")
            << "D:/" << documents
            << " في المجلد \u2066" + QDir::toNativeSeparators("D:/") + "\u2069";
        // With no documents folder known, a path is spelled out even if its last part is
        // Documents.
        QTest::newRow("no documents folder")
            << "/home/clerk/Documents"
            << ""
            << " في المجلد \u2066" + QDir::toNativeSeparators("/home/clerk/Documents") + "\u2069";
    }
    void theFolderIsSaidAsItIs() {
        QFETCH(QString, folder);
        QFETCH(QString, documents);
        QFETCH(QString, phrase);
        // Works on the two strings alone, so the rows can name folders this machine does not have.
        QCOMPARE(FolderPhrase(folder, documents), phrase);
    }

    // A refusal the window cannot bring about on every machine says its reason all the same.
    void aRefusalSaysItsReason_data() {
        // The fault travels as an int, a type test data can hold without registration, and is cast
        // back in the test.
        QTest::addColumn<int>("fault");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("reason");
        // No disk has 2^62 bytes free, so a failed write of that size is put down to missing room.
        QTest::newRow("no room") << int(ExportFault::CannotWrite) << (qint64(1) << 62)
                                 << "لا مكان له على القرص";
        // The same fault with 100 bytes, which do fit, has to be told as a write cut short.
        QTest::newRow("cut short")
            << int(ExportFault::CannotWrite) << qint64(100)
            << "لم يكتب كاملا، فلعل القرص امتلأ أو جاوز الملف الحجم المسموح به";
        QTest::newRow("in use") << int(ExportFault::CannotReplace) << qint64(100)
                                << "تعذر أن يحل الملف الجديد محل الملف الموجود، فلعله مفتوح في "
                                   "برنامج آخر";
    }
    void aRefusalSaysItsReason() {
        QFETCH(int, fault);
        QFETCH(qint64, size);
        QFETCH(QString, reason);
        const QString path = ExportPath("سلم.pdf");
        // No file is made at this path: the sentence comes from the fault, the path, the folder
        // and the size given.
        QCOMPARE(DescribeExportFault(static_cast<ExportFault>(fault), path,
                                     f->platform.ExportFolder(), size),
                 "لم يحفظ الملف \u2066سلم.pdf\u2069 في مجلد المستندات: " + reason);
    }

    void copiesTheListWithBlanks() {
        PickLevel("معلم", "الأول");
        f->Get<QPushButton>("Command5")->click();
        const QString rows = f->ListRows().join("\r\n") + "\r\n";
        // The copy has the same rows as the file but lacks the empty line at the end.
        QCOMPARE(
            f->platform.clipboard,
            QStringList{Heading("هذا هو سلم رواتب معلمي المستوى الأول") + kHeaderClipboard + rows});
        // The clipboard is filled before the message says so, and nothing is opened.
        QCOMPARE(f->platform.calls, (QStringList{"keyboard", "clipboard", "message"}));
        QCOMPARE(f->platform.TakeMessages(),
                 (QList<Message>{{" تم نسخ سلم معلمي المستوى الأول", "Nuvaro"}}));
    }

    // Only a regular file of the name is replaced, and only one that may be written; a link is
    // replaced as a name; a failure leaves what was there, and nothing says it was saved.
    void savesReplaceOnlyWhatTheyMay_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("obstacle");
        QTest::addColumn<QString>("message");
        // Each obstacle is tried against both saves, the text file by its button and the PDF by
        // its action: ten rows on Unix, four elsewhere.
        for (const auto& save : {std::pair{"Command3", ".txt"}, std::pair{"SaveListPdf", ".pdf"}}) {
            const auto row = [&save](const char* obstacle, const char* message) {
                QTest::addRow("%s %s", save.second, obstacle)
                    << save.first << save.second << obstacle << QString::fromUtf8(message);
            };
            row("folder", "يوجد مجلد بهذا الاسم");
            row("read-only", "الملف الموجود بهذا الاسم للقراءة فقط");
#ifdef Q_OS_UNIX
            // These rows need a named pipe, a limit on file size and a symbolic link, made here
            // with Unix means.
            row("pipe", "يوجد بهذا الاسم ما ليس ملفا عاديا");
            row("full disk", "لم يكتب كاملا، فلعل القرص امتلأ أو جاوز الملف الحجم المسموح به");
            // Its message stays empty because this save succeeds and the test returns before
            // comparing a refusal.
            row("link", "");
#endif
        }
    }
    void savesReplaceOnlyWhatTheyMay() {
        QFETCH(QString, action);
        QFETCH(QString, extension);
        QFETCH(QString, obstacle);
        QFETCH(QString, message);
        PickLevel("معلم", "الأول");
        // Both saves propose the same base name, so the obstacle is set up exactly where the save
        // will go.
        const QString path = ExportPath("معلمي المستوى الأول" + extension);
        const QString elsewhere = f->folder.path() + "/elsewhere";
        const QByteArray old = "an older file";
        if (obstacle == "folder") QVERIFY(QDir().mkpath(path));
        if (obstacle == "read-only" || obstacle == "full disk") {
            WriteFile(path, old);
            if (obstacle == "read-only") {
                QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup));
            }
        }
        if (obstacle == "link") {
            WriteFile(elsewhere, old);
            // The link takes the export's name and points at the older file outside the export
            // folder.
            QVERIFY(QFile::link(elsewhere, path));
        }
#ifdef Q_OS_UNIX
        // Opening a pipe to write can wait for a reader that never comes, so a save has to see
        // what stands there before opening it.
        if (obstacle == "pipe") QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        // The files of this process may not grow past 100 bytes: saving fails as on a full
        // disk, even for an administrator.
        rlimit before{};
        // Read for every row, since the restore after the save is unconditional.
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &before), 0);
        // By default this signal ends the process when a file passes the limit; ignored, it lets
        // the write fail with an error the save can report.
        const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
        if (obstacle == "full disk") {
            // Only the soft limit is lowered. The hard one stays as it was, so the process may
            // raise the limit again without special rights.
            rlimit small = before;
            small.rlim_cur = 100;
            QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
        }
#endif
        // From here to the restore no check may return early, or the limit and the ignored signal
        // would carry over into later tests.
        if (action == "Command3") {
            Write();
        } else {
            // Answers the save dialog with the name it proposes; queued first, because the trigger
            // runs the whole save before returning.
            f->platform.saveAnswers << RecordingPlatform::kSaveProposed;
            f->window->findChild<QAction*>(action)->trigger();
        }
#ifdef Q_OS_UNIX
        ::setrlimit(RLIMIT_FSIZE, &before);
        ::signal(SIGXFSZ, oldHandler);
#endif
        const auto messages = f->platform.TakeMessages();
        QCOMPARE(messages.size(), 1);
        if (obstacle == "link") {
            // The link's name now holds the export; the file it pointed at is as it was.
            QVERIFY(!QFileInfo(path).isSymLink());
            // The older file has 13 bytes, so more than 100 can only be the export.
            QVERIFY(ReadFile(path).size() > 100);
            // Had the save written through the link, this file would hold the export.
            QCOMPARE(ReadFile(elsewhere), old);
            QCOMPARE(f->platform.opened, QList<QUrl>{QUrl::fromLocalFile(path)});
            return;
        }
        // The file's name and folder, read left to right as one piece each, and the reason.
        QCOMPARE(messages[0], (Message{"لم يحفظ الملف \u2066" + QFileInfo(path).fileName() +
                                           "\u2069 في مجلد المستندات: " + message,
                                       "عفوا"}));
        QVERIFY(f->platform.opened.isEmpty());
        // What stood there stands as it was, and the save left nothing of its own.
        QCOMPARE(
            QDir(f->platform.ExportFolder())
                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden),
            QStringList{QFileInfo(path).fileName()});
        // The listing above asks for System entries, without which a pipe would not appear, and
        // for Hidden ones, so a leftover temporary file would show.
        if (obstacle == "folder") QVERIFY(QFileInfo(path).isDir());
        if (obstacle == "read-only" || obstacle == "full disk") QCOMPARE(ReadFile(path), old);
        // Checks the kind without opening the pipe: something still has the name, and it has not
        // become a regular file.
        if (obstacle == "pipe") QVERIFY(!QFileInfo(path).isFile() && QFileInfo::exists(path));
    }
};

// Supplies main with the application object that widgets need. The moc file is included because
// the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(ExportTest)
#include "export_test.moc"
