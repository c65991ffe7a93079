// tarv-cli on Word and ODF documents: they open in LibreOffice Writer (the test run's office), and
// apply writes «Name (ё).ext» in the same format with only the letters changed.
#include "hosts/word/worderror.h"
#include "hosts/writer/writerword.h"
#include "tests/hosts/writer/writertesting.h"

#include <com/sun/star/awt/FontSlant.hpp>
#include <com/sun/star/awt/FontWeight.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/text/XFootnote.hpp>
#include <com/sun/star/text/XTextContent.hpp>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using css::uno::Reference;
using css::uno::UNO_QUERY_THROW;

namespace {

QString S(const char16_t* s) {
    return QString::fromUtf16(s);
}

struct CliRun {
    int Code;
    QString Out, Err;
};

// How long a command may run: well under the test's own time limit, so that a command that hangs fails
// its test with what it said and where it stood, not with the bare timeout of the whole test.
constexpr int kCommandMs = 100000;

// The stacks of the threads of a running process, when gdb is there to tell them.
QString StacksOf(qint64 pid) {
    const QString gdb = QStandardPaths::findExecutable(QStringLiteral("gdb"));
    if (gdb.isEmpty())
        return QStringLiteral("(no gdb to show them)");
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(gdb, {QStringLiteral("-p"), QString::number(pid), QStringLiteral("-batch"), QStringLiteral("-nx"),
                  QStringLiteral("-ex"), QStringLiteral("thread apply all bt 40")});
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished(5000);
    }
    return QString::fromLocal8Bit(p.readAll());
}

// tarv-cli with the test run's office as the program's office. A command that does not end within
// kCommandMs is stopped, and the test fails with its standard error and its threads' stacks.
CliRun Cli(const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TARV_WRITER_PIPE"), TestOfficePipe());
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TARV_CLI), args);
    if (!p.waitForFinished(kCommandMs)) {
        const QString stacks = StacksOf(p.processId());
        p.kill();
        p.waitForFinished(10000);
        const QString err = QString::fromUtf8(p.readAllStandardError());
        ADD_FAILURE() << "tarv-cli " << args.join(QLatin1Char(' ')).toStdString() << " did not end within "
                      << kCommandMs / 1000 << " s and was stopped. Its standard error:\n"
                      << err.toStdString() << "\nIts threads:\n"
                      << stacks.toStdString();
        return {-1, QString::fromUtf8(p.readAllStandardOutput()), err};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Bold and italic parts inside words, and a footnote whose text the main story does not hold.
void Format(const Reference<css::text::XTextDocument>& doc) {
    const Reference<css::text::XText> body = doc->getText();
    auto cursorAt = [&](int from, int length) {
        const Reference<css::text::XTextCursor> c = body->createTextCursor();
        c->gotoStart(false);
        c->goRight(sal_Int16(from), false);
        c->goRight(sal_Int16(length), true);
        return c;
    };
    Reference<css::beans::XPropertySet>(cursorAt(3, 2), UNO_QUERY_THROW)
        ->setPropertyValue(rtl::OUString("CharWeight"), css::uno::Any(css::awt::FontWeight::BOLD));
    Reference<css::beans::XPropertySet>(cursorAt(22, 1), UNO_QUERY_THROW)
        ->setPropertyValue(rtl::OUString("CharPosture"), css::uno::Any(css::awt::FontSlant_ITALIC));
    const Reference<css::text::XFootnote> note(
        Reference<css::lang::XMultiServiceFactory>(doc, UNO_QUERY_THROW)
            ->createInstance(rtl::OUString("com.sun.star.text.Footnote")),
        UNO_QUERY_THROW);
    const Reference<css::text::XTextCursor> at = cursorAt(31, 0);
    body->insertTextContent(Reference<css::text::XTextRange>(at, UNO_QUERY_THROW),
                            Reference<css::text::XTextContent>(note, UNO_QUERY_THROW), false);
    Reference<css::text::XText>(note, UNO_QUERY_THROW)->setString(ToOU(S(u"Сноска: еще одна.")));
}

class WriterCli : public ::testing::Test {
protected:
    void SetUp() override {
        const QString reason = WriterUnavailable();
        if (!reason.isEmpty())
            GTEST_SKIP() << reason.toStdString();
    }
    QTemporaryDir dir;
    const QString text = S(u"Мы еще раз увидели зеленую елку.\n\n| он пришел | еще |\n\nКонец.");
};

TEST_F(WriterCli, ApplyWritesTheLettersAndNothingElse) {
    const QString original = QDir(dir.path()).filePath(QStringLiteral("Статья.docx"));
    MakeWriterDocument(text, original, Format);
    const QByteArray originalBytes = FileBytes(original);
    // What the office itself writes for the document unchanged.
    const QString unchanged = QDir(dir.path()).filePath(QStringLiteral("как есть.docx"));
    {
        std::shared_ptr<TDWriterWord> word = TestWriterWord();
        word->DocumentsOpen(original);
        word->SaveCopyAs(unchanged);
    }

    // Through the office, as --office asks; without it a .docx is read as a package.
    const CliRun r = Cli({QStringLiteral("apply"), QStringLiteral("--office"), original});
    EXPECT_EQ(r.Code, 1) << r.Err.toStdString();
    const QString result = QDir(dir.path()).filePath(QStringLiteral("Статья (ё).docx"));
    ASSERT_TRUE(QFile::exists(result)) << r.Err.toStdString();
    EXPECT_EQ(FileBytes(original), originalBytes); // the original is never written

    // The note's label stands where the note is anchored.
    EXPECT_EQ(WriterFileText(result), S(u"Мы ещё раз увидели зелёную ёлку1.\nон пришёл\nещё\nКонец."));
    const QString before = QString::fromUtf8(DocumentPart(unchanged, "word/document.xml"));
    const QString after = QString::fromUtf8(DocumentPart(result, "word/document.xml"));
    ASSERT_FALSE(before.isEmpty());
    QString what;
    EXPECT_EQ(YoLettersChanged(before, after, &what), 5) << what.toStdString();
    // The footnote is no part of the main text: it stays as it was.
    EXPECT_EQ(DocumentPart(result, "word/footnotes.xml"), DocumentPart(unchanged, "word/footnotes.xml"));
}

TEST_F(WriterCli, AllTextWritesTheLettersOfTheFootnotesToo) {
    const QString original = QDir(dir.path()).filePath(QStringLiteral("Статья.docx"));
    MakeWriterDocument(text, original, Format);
    const QString unchanged = QDir(dir.path()).filePath(QStringLiteral("как есть.docx"));
    {
        std::shared_ptr<TDWriterWord> word = TestWriterWord();
        word->DocumentsOpen(original);
        word->SaveCopyAs(unchanged);
    }
    // Through the office: read by the program itself, a .docx has its notes always.
    const CliRun check =
        Cli({QStringLiteral("check"), QStringLiteral("--office"), QStringLiteral("--all-text"), original});
    EXPECT_EQ(check.Code, 1) << check.Err.toStdString();
    EXPECT_EQ(check.Out.count(QLatin1Char('\n')), 6) << check.Out.toStdString();
    EXPECT_TRUE(check.Out.contains(S(u"Сноска: [еще] одна"))) << check.Out.toStdString();

    const QString result = QDir(dir.path()).filePath(QStringLiteral("всё.docx"));
    const CliRun r = Cli({QStringLiteral("apply"), QStringLiteral("--office"), QStringLiteral("--all-text"),
                          QStringLiteral("-o"), result, original});
    EXPECT_EQ(r.Code, 1) << r.Err.toStdString();
    QString what;
    EXPECT_EQ(YoLettersChanged(QString::fromUtf8(DocumentPart(unchanged, "word/document.xml")),
                               QString::fromUtf8(DocumentPart(result, "word/document.xml")), &what),
              5)
        << what.toStdString();
    const QString notesBefore = QString::fromUtf8(DocumentPart(unchanged, "word/footnotes.xml"));
    const QString notesAfter = QString::fromUtf8(DocumentPart(result, "word/footnotes.xml"));
    ASSERT_FALSE(notesBefore.isEmpty());
    EXPECT_EQ(YoLettersChanged(notesBefore, notesAfter, &what), 1) << what.toStdString();
    EXPECT_TRUE(notesAfter.contains(S(u"Сноска: ещё одна."))) << notesAfter.toStdString();
}

TEST_F(WriterCli, CheckListsPagesLinesAndColumnsOfEveryFormat) {
    for (const QString& name : {QStringLiteral("Статья.odt"), QStringLiteral("Статья.doc")}) {
        const QString path = QDir(dir.path()).filePath(name);
        MakeWriterDocument(text, path);
        const CliRun r = Cli({QStringLiteral("check"), QStringLiteral("--office"), path});
        EXPECT_EQ(r.Code, 1) << r.Err.toStdString();
        const QStringList lines = r.Out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 5) << r.Out.toStdString() << r.Err.toStdString();
        EXPECT_TRUE(lines[0].startsWith(S(u"1.1:4  еще → ещё"))) << lines[0].toStdString();
        EXPECT_TRUE(lines[1].startsWith(S(u"1.1:20  зеленую → зелёную"))) << lines[1].toStdString();
        // apply -o elsewhere, same format; nothing is left open in the office.
        const QString out = QDir(dir.path()).filePath(QStringLiteral("другой.") + QFileInfo(name).suffix());
        EXPECT_EQ(
            Cli({QStringLiteral("apply"), QStringLiteral("--office"), QStringLiteral("-o"), out, path}).Code,
            1);
        EXPECT_TRUE(WriterFileText(out).startsWith(S(u"Мы ещё раз увидели зелёную ёлку.")));
        EXPECT_EQ(TestWriterWord()->DocumentsCount(), 0);
    }
    const CliRun missing =
        Cli({QStringLiteral("check"), QDir(dir.path()).filePath(QStringLiteral("нет.docx"))});
    EXPECT_EQ(missing.Code, 2);
    EXPECT_TRUE(missing.Err.contains(QStringLiteral("нет.docx"))) << missing.Err.toStdString();
}

// A list that check saves for a Word or ODF document is carried out by apply --list as apply itself
// decides: each occurrence at its page, line and column, the same text in the end.
TEST_F(WriterCli, AListSavedByCheckIsCarriedOutByApply) {
    for (const QString& name : {QStringLiteral("Статья.docx"), QStringLiteral("Статья.odt")}) {
        SCOPED_TRACE(name.toStdString());
        const QString path = QDir(dir.path()).filePath(name);
        MakeWriterDocument(text, path);
        const QString ext = QFileInfo(name).suffix();
        const QString list = QDir(dir.path()).filePath(QStringLiteral("список.wtr"));
        const CliRun check = Cli({QStringLiteral("check"), QStringLiteral("--save-list"), list, path});
        ASSERT_EQ(check.Code, 1) << check.Err.toStdString();
        const QString fromList = QDir(dir.path()).filePath(QStringLiteral("по списку.") + ext);
        const CliRun applied = Cli(
            {QStringLiteral("apply"), QStringLiteral("--list"), list, QStringLiteral("-o"), fromList, path});
        EXPECT_EQ(applied.Code, 1) << applied.Err.toStdString();
        EXPECT_FALSE(applied.Err.contains(QStringLiteral("пропущено"))) << applied.Err.toStdString();
        const QString plain = QDir(dir.path()).filePath(QStringLiteral("сразу.") + ext);
        EXPECT_EQ(Cli({QStringLiteral("apply"), QStringLiteral("-o"), plain, path}).Code, 1);
        EXPECT_EQ(WriterFileText(fromList), WriterFileText(plain));
        EXPECT_TRUE(WriterFileText(fromList).startsWith(S(u"Мы ещё раз увидели зелёную ёлку.")))
            << WriterFileText(fromList).toStdString();
        EXPECT_EQ(TestWriterWord()->DocumentsCount(), 0);
    }
}

} // namespace
