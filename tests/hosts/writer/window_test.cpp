// A whole review in Word mode on real widgets against a real headless LibreOffice Writer (the test
// run's office): open a .docx, run, focus an occurrence (Writer's selection moves there), decide,
// replace, save «Name (ё).docx»; the copy holds exactly the expected «ё» and its XML is the office's own
// apart from the letters.

#include "core/dictionaryset.h"
#include "hosts/word/wordhost.h"
#include "hosts/writer/writerword.h"
#include "review/writersource.h"
#include "tests/core/testfiles.h"
#include "tests/hosts/writer/writertesting.h"
#include "tests/ui/startup.h"
#include "ui/candidatetreeview.h"
#include "ui/mainform.h"

#include <com/sun/star/awt/FontWeight.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/text/XTextViewCursorSupplier.hpp>
#include <com/sun/star/util/XCloseable.hpp>

#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QRadioButton>
#include <QUrl>
#include <gtest/gtest.h>

#include "hosts/writer/writeroffice.h"

using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

namespace {

QString S(const char16_t* s) {
    return QString::fromUtf16(s);
}

class ScopedEnv {
public:
    ScopedEnv(const char* name, const QString& value)
        : fName(name), fOld(qgetenv(name)), fWasSet(qEnvironmentVariableIsSet(name)) {
        qputenv(name, value.toUtf8());
    }
    ~ScopedEnv() {
        if (fWasSet)
            qputenv(fName, fOld);
        else
            qunsetenv(fName);
    }

private:
    const char* fName;
    QByteArray fOld;
    bool fWasSet;
};

// The document of the office whose file is path; null when it is not open.
Reference<css::frame::XModel> OpenDocument(const QString& path) {
    const QString url = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    const Reference<css::container::XEnumeration> en =
        TestOffice()->Desktop()->getComponents()->createEnumeration();
    while (en->hasMoreElements()) {
        const Reference<css::frame::XModel> model(en->nextElement(), UNO_QUERY);
        if (model.is() && ToQ(model->getURL()) == url)
            return model;
    }
    return {};
}

TEST(WriterWindow, WholeReviewInWordModeOnADocx) {
    const QString reason = WriterUnavailable();
    if (!reason.isEmpty())
        GTEST_SKIP() << reason.toStdString();
    TestFolder dir;
    const QString doc = dir.Path(QStringLiteral("Статья.docx"));
    MakeWriterDocument(
        S(u"Мы еще раз увидели зеленую елку, и он пришел.\n\nВторой абзац: все равно он ушел. Конец."), doc,
        [](const Reference<css::text::XTextDocument>& d) {
            // «ел» of «зеленую» in bold: the letter after it changes, the bold stays on «ел».
            const Reference<css::text::XTextCursor> c = d->getText()->createTextCursor();
            c->gotoStart(false);
            c->goRight(21, false);
            c->goRight(2, true);
            Reference<css::beans::XPropertySet>(c, UNO_QUERY_THROW)
                ->setPropertyValue(rtl::OUString("CharWeight"), css::uno::Any(css::awt::FontWeight::BOLD));
        });
    const QString unchanged = dir.Path(QStringLiteral("как есть.docx"));
    {
        std::shared_ptr<TDWriterWord> word = TestWriterWord();
        word->DocumentsOpen(doc);
        word->SaveCopyAs(unchanged);
    }

    // The window's Word is the test run's office.
    const ScopedEnv pipe("TARV_WRITER_PIPE", TestOfficePipe());
    qunsetenv(kWordSimulatorVariable);
    ASSERT_TRUE(WordIsWriter());
    GlobalDictionaries().Clear();
    TMainForm::Environment env;
    env.OleServer = osWord;
    env.SettingsFileName = dir.Path(QStringLiteral("tarv.ini"));
    env.DictionaryFolder = QStringLiteral(TARV_SOURCE_DIR "/data/dictionaries");
    env.UserName = QStringLiteral("user");
    auto form = std::make_unique<TMainForm>(env);
    form->SetMessageBoxAnswer(QMessageBox::Ok);
    form->show();
    ASSERT_NE(dynamic_cast<TDWriterSource*>(&form->Session().Source()), nullptr);
    ASSERT_TRUE(form->FileOpen(doc)) << form->LastMessage().toStdString();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Статья.docx"));

    form->act_FindAllExecute();
    ASSERT_GE(form->Entries().Count(), 5) << form->LastMessage().toStdString();

    // Focusing an occurrence moves Writer's selection onto its sentence.
    auto* list = form->findChild<TDCandidateTreeView*>(QStringLiteral("vst_Main"));
    ASSERT_NE(list, nullptr);
    QAbstractItemModel* model = list->model();
    QModelIndex entry;
    for (int i = 0; i < model->rowCount() && !entry.isValid(); ++i) {
        const QModelIndex w = model->index(i, 0);
        if (model->rowCount(w) > 0 && w.data().toString().contains(QStringLiteral("уш")))
            entry = model->index(0, 0, w);
    }
    ASSERT_TRUE(entry.isValid());
    list->setCurrentIndex(entry);
    const Reference<css::frame::XModel> opened = OpenDocument(doc);
    ASSERT_TRUE(opened.is());
    const Reference<css::text::XTextViewCursor> view =
        Reference<css::text::XTextViewCursorSupplier>(opened->getCurrentController(), UNO_QUERY_THROW)
            ->getViewCursor();
    EXPECT_TRUE(ToQ(view->getString()).contains(QStringLiteral("он ушел")))
        << ToQ(view->getString()).toStdString();

    // Agree with every suggestion and replace; then save the copy.
    list->selectAll();
    form->act_ListChangeCheckStateExecute(0);
    form->act_ReplaceEExecute();
    EXPECT_TRUE(form->DocumentChanged());
    const QString target = dir.Path(QStringLiteral("Статья (ё).docx"));
    form->ChooseFileHook = [&](const TMainForm::TDFileChoice& choice) {
        EXPECT_TRUE(choice.Save);
        EXPECT_EQ(QFileInfo(choice.FileName).fileName(), QStringLiteral("Статья (ё).docx"));
        return target;
    };
    form->act_FileSaveExecute();
    ASSERT_TRUE(QFileInfo::exists(target)) << form->LastMessage().toStdString();

    EXPECT_EQ(WriterFileText(target),
              S(u"Мы ещё раз увидели зелёную ёлку, и он пришёл.\nВторой абзац: всё равно он ушёл. Конец."));
    QString what;
    EXPECT_EQ(YoLettersChanged(QString::fromUtf8(DocumentPart(unchanged, "word/document.xml")),
                               QString::fromUtf8(DocumentPart(target, "word/document.xml")), &what),
              6)
        << what.toStdString();

    form.reset();
    // The window leaves documents open in the office, as Word would; the test closes its own.
    Reference<css::util::XCloseable>(opened, UNO_QUERY_THROW)->close(true);
}

// Where a user starts: `tarv Статья.docx`, the start-up choice offers Word mode (LibreOffice Writer)
// for the .docx and Enter takes it; the window connects to the office, opens the document, F9 analyses
// it, and the information panel shows the words and paragraphs that Writer counts.
TEST(WriterWindow, WordModeFromTheStartUpChoiceWithADocxOnTheCommandLine) {
    const QString reason = WriterUnavailable();
    if (!reason.isEmpty())
        GTEST_SKIP() << reason.toStdString();
    TestFolder dir;
    const QString doc = dir.Path(QStringLiteral("Статья.docx"));
    MakeWriterDocument(S(u"Мы еще раз увидели зеленую елку, и он пришел.\n\nВторой абзац: все равно он ушел. "
                         u"Конец.\n\nТретий абзац: еще елки."),
                       doc);
    int words = 0;
    int paragraphs = 0;
    {
        std::shared_ptr<TDWriterWord> word = TestWriterWord();
        word->DocumentsOpen(doc);
        words = word->ActiveDocumentWordsCount();
        paragraphs = word->ActiveDocumentParagraphsCount();
    }
    ASSERT_EQ(paragraphs, 3);

    const ScopedEnv pipe("TARV_WRITER_PIPE", TestOfficePipe());
    qunsetenv(kWordSimulatorVariable);
    tarvtest::Startup app({doc});
    app.OnDialog = [](TWelcomeForm& d) {
        EXPECT_EQ(d.OleServer(), osWord);
        EXPECT_TRUE(d.rdb_AServerWord->text().contains(QStringLiteral("LibreOffice &Writer")));
    };
    ASSERT_TRUE(app.Start({QKeyCombination(Qt::Key_Return)}));
    TMainForm* w = app.Window();
    ASSERT_EQ(w->Session().Source().Kind(), osWord);
    ASSERT_TRUE(w->Session().Source().HasDocument()) << w->LastMessage().toStdString();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Статья.docx"));
    app.Key(Qt::Key_F9);
    EXPECT_GE(w->Entries().Count(), 6) << w->LastMessage().toStdString();
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("lbl_WordsCount"))->text().trimmed(),
              QLocale().toString(words));
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("lbl_ParagraphsCount"))->text().trimmed(),
              QStringLiteral("3"));
    EXPECT_FALSE(w->findChild<QLabel*>(QStringLiteral("lbl_PagesTotal"))->text().isEmpty());

    const QString opened = w->Session().Source().FileName();
    app.Quit();
    // The window leaves documents open in the office, as Word would; the test closes its own.
    if (const Reference<css::frame::XModel> model = OpenDocument(opened); model.is())
        Reference<css::util::XCloseable>(model, UNO_QUERY_THROW)->close(true);
}

} // namespace
