// A whole review in Word mode on real widgets against a real headless LibreOffice Writer (the test
// run's office): open a .docx, run, focus an occurrence (Writer's selection moves there), decide,
// replace, save «Name (ё).docx»; the copy holds exactly the expected «ё» and its XML is the office's own
// apart from the letters.

#include "core/dictionaryset.h"
#include "hosts/writer/writerword.h"
#include "review/wordhost.h"
#include "review/writersource.h"
#include "tests/core/scopedenv.h"
#include "tests/core/testfiles.h"
#include "tests/hosts/writer/writertesting.h"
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
#include <QMessageBox>
#include <QUrl>
#include <gtest/gtest.h>

#include "core/contextentry.h"
#include "core/decisions.h"
#include "core/error.h"
#include "hosts/writer/officeprocess.h"
#include "hosts/writer/writeroffice.h"
#include "review/reviewsession.h"
#include "tests/ui/startup.h"

#include <com/sun/star/lang/XComponent.hpp>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QRadioButton>

#include <csignal>

using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

namespace {

QString S(const char16_t* s) {
    return QString::fromUtf16(s);
}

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

    // Focusing an occurrence moves Writer's selection onto its word.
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
    EXPECT_EQ(ToQ(view->getString()), QStringLiteral("ушел"));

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

// The user's own document, open in the office before the window came: after "Заменить " the window offers
// "Сохранить как...", as its question on closing says.
TEST(WriterWindow, SaveAsIsOfferedForTheUsersOwnDocument) {
    const QString reason = WriterUnavailable();
    if (!reason.isEmpty())
        GTEST_SKIP() << reason.toStdString();
    TestFolder dir;
    const QString doc = dir.Path(QStringLiteral("Своё.odt"));
    MakeWriterDocument(S(u"Он пришел домой, и еще раз пришел."), doc);
    const Reference<css::lang::XComponent> users = TestOffice()->Desktop()->loadComponentFromURL(
        ToOU(QUrl::fromLocalFile(doc).toString(QUrl::FullyEncoded)), rtl::OUString("_blank"), 0, {});
    ASSERT_TRUE(users.is());

    const ScopedEnv pipe("TARV_WRITER_PIPE", TestOfficePipe());
    qunsetenv(kWordSimulatorVariable);
    GlobalDictionaries().Clear();
    TMainForm::Environment env;
    env.OleServer = osWord;
    env.SettingsFileName = dir.Path(QStringLiteral("tarv.ini"));
    env.DictionaryFolder = QStringLiteral(TARV_SOURCE_DIR "/data/dictionaries");
    auto form = std::make_unique<TMainForm>(env);
    form->SetMessageBoxAnswer(QMessageBox::Ok);
    QAction* saveAs = nullptr;
    for (QAction* a : form->findChildren<QAction*>()) {
        if (QString(a->text()).remove(QLatin1Char('&')) == QStringLiteral("Сохранить как..."))
            saveAs = a;
    }
    ASSERT_NE(saveAs, nullptr);
    form->act_FindAllExecute();
    ASSERT_GT(form->Entries().Count(), 0) << form->LastMessage().toStdString();
    form->Session().AgreeWithSuggestions();
    form->act_ReplaceEExecute();
    EXPECT_TRUE(form->DocumentChanged());
    EXPECT_TRUE(saveAs->isEnabled());
    form.reset();
    Reference<css::util::XCloseable>(users, UNO_QUERY_THROW)->close(true);
}

// The office dies in the middle of "Заменить ": the message says so and how far it got, the lock file the
// office leaves is named when the document is opened again, and once it is gone the review goes on in a
// new office and writes every decided occurrence.
TEST(WriterWindow, AReviewGoesOnAfterTheOfficeDied) {
    const QString reason = WriterUnavailable();
    if (!reason.isEmpty())
        GTEST_SKIP() << reason.toStdString();
    TestFolder dir;
    const QString doc = dir.Path(QStringLiteral("Повесть.odt"));
    QString text;
    for (int i = 0; i < 300; ++i)
        text += QStringLiteral("Строка %1: он еще раз пришел домой.\n\n").arg(i);
    MakeWriterDocument(text, doc);
    // Every connection starts an office of its own, so that the test can kill it.
    const TDWordVarApplication::Connector connector = []() -> std::shared_ptr<TDWordOperations> {
        TDWriterConnectOptions options;
        options.PipeName = TDOfficeProcess::UniquePipeName(QStringLiteral("tarv_dying"));
        options.AskRunningOffice = false;
        TDWriterWordOptions word;
        word.FollowActiveDocument = false;
        word.Hidden = true;
        return std::make_shared<TDWriterWord>(TDWriterOffice::Connect(options), word);
    };
    auto owned = std::make_unique<TDWriterSource>(std::make_unique<TDWordVarApplication>(connector));
    TDWriterSource& source = *owned;
    ASSERT_TRUE(source.Connect().isEmpty());
    GlobalDictionaries().Clear();
    GlobalDictionaries().LoadDictionaries(QStringLiteral(TARV_SOURCE_DIR "/data/dictionaries"), {}, nullptr);
    TDReviewSession session(std::move(owned));
    session.OpenDocument(doc);
    ASSERT_FALSE(session.Analyse(TDRunOptions(), false).Failed);
    ASSERT_EQ(session.Entries().Count(), 600);
    session.AgreeWithSuggestions();

    auto* word = dynamic_cast<TDWriterWord*>(&source.App().wa());
    ASSERT_NE(word, nullptr);
    ASSERT_NE(word->Office().Process(), nullptr);
    const qint64 office = word->Office().Process()->ProcessId();
    int calls = 0;
    QString failure;
    try {
        session.Replace(
            [&](int, int) {
                if (++calls == 2)
                    kill(-pid_t(office), SIGKILL);
            },
            false);
    } catch (const TDError& e) {
        failure = e.Message();
    }
    ASSERT_FALSE(failure.isEmpty());
    EXPECT_TRUE(failure.contains(QStringLiteral("связь с офисом потеряна"))) << failure.toStdString();
    EXPECT_TRUE(failure.contains(QStringLiteral("из 600"))) << failure.toStdString();
    EXPECT_TRUE(failure.contains(QStringLiteral("снова откроет «Повесть.odt»"))) << failure.toStdString();

    // The dead office left its lock beside the document; the lock names a profile of ours that is gone,
    // so opening the document again removes it, and the document opened again gets every one of what
    // the dead office had written.
    const QString lock = dir.Path(QStringLiteral(".~lock.Повесть.odt#"));
    ASSERT_TRUE(QFileInfo::exists(lock));
    const TDReplaceReport report = session.Replace({}, false);
    EXPECT_EQ(report.Changed, 600);
    int written = 0;
    for (const TDContextEntry* e : session.Entries())
        written += e->IsYoInDoc() ? 1 : 0;
    EXPECT_EQ(written, 600);
    const QString target = dir.Path(QStringLiteral("Повесть (ё).odt"));
    TDSaveRequest request;
    request.FileName = target;
    source.SaveAs(request);
    EXPECT_EQ(WriterFileText(target).count(QStringLiteral("ещё раз пришёл")), 300);
}

} // namespace

// Where a user starts: `tarv Статья.doc`, the start-up choice offers Word mode (LibreOffice Writer)
// for the .doc (a .docx the program reads itself, in file mode) and Enter takes it; the window connects to
// the office, opens the document, F9 analyses it, and the information panel shows the words and paragraphs
// that Writer counts.
TEST(WriterWindow, WordModeFromTheStartUpChoiceWithADocOnTheCommandLine) {
    const QString reason = WriterUnavailable();
    if (!reason.isEmpty())
        GTEST_SKIP() << reason.toStdString();
    TestFolder dir;
    const QString doc = dir.Path(QStringLiteral("Статья.doc"));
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
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Статья.doc"));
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

// The whole cycle from the start-up choice over the office: open a .docx, F9, agree with the suggestions
// and clear one, "Заменить ", "Сохранить как...", "Сохранить список замен"; then, the program started
// again over the original document, "Открыть список замен", "Заменить ", save again: the second copy
// holds the same text and the same document XML as the first.
TEST(WriterWindow, AListCarriesOutTheReviewAgainFromTheStartUpChoice) {
    const QString reason = WriterUnavailable();
    if (!reason.isEmpty())
        GTEST_SKIP() << reason.toStdString();
    TestFolder dir;
    const QString doc = dir.Path(QStringLiteral("Статья.docx"));
    MakeWriterDocument(S(u"Мне все равно, он пришел. Мы еще раз увидели зеленую елку.\n\n"
                         u"Еще раз: все мы тут, и все было тихо; он ушел."),
                       doc);
    const QByteArray original = DocumentPart(doc, "word/document.xml");
    const ScopedEnv pipe("TARV_WRITER_PIPE", TestOfficePipe());
    qunsetenv(kWordSimulatorVariable);
    const QString list = dir.Path(QStringLiteral("решения.wtr"));
    QString answer;
    auto pass = [&](const QString& saved, bool fromList) {
        tarvtest::Startup app;
        ASSERT_TRUE(
            app.Start({QKeyCombination(Qt::AltModifier, Qt::Key_W), QKeyCombination(Qt::Key_Return)}));
        TMainForm* w = app.Window();
        ASSERT_EQ(w->Session().Source().Kind(), osWord);
        w->ChooseFileHook = [&](const TMainForm::TDFileChoice&) {
            return answer;
        };
        answer = doc;
        app.Key(QKeyCombination(Qt::ControlModifier, Qt::Key_O));
        ASSERT_TRUE(w->Session().Source().HasDocument()) << w->LastMessage().toStdString();
        if (fromList) {
            answer = list;
            w->act_FileLoadDataExecute();
        } else {
            app.Key(Qt::Key_F9);
            auto* view = w->findChild<TDCandidateTreeView*>(QStringLiteral("vst_Main"));
            view->selectAll();
            w->act_ListChangeCheckStateExecute(0);
            int ticked = 0;
            for (TDContextEntry* e : w->Entries()) {
                if (e->CheckedState() == cbChecked && ++ticked == 2)
                    e->SetCheckedState(cbUnchecked);
            }
            ASSERT_GE(ticked, 3);
        }
        ASSERT_GT(w->Entries().Count(), 0) << w->LastMessage().toStdString();
        w->act_ReplaceEExecute();
        EXPECT_TRUE(w->DocumentChanged()) << w->LastMessage().toStdString();
        answer = saved;
        app.Key(QKeyCombination(Qt::ControlModifier, Qt::Key_S));
        ASSERT_TRUE(QFileInfo::exists(saved)) << w->LastMessage().toStdString();
        if (!fromList) {
            answer = list;
            ASSERT_TRUE(w->act_FileSaveDataExecute());
        }
        const QString opened = w->Session().Source().FileName();
        w->SetMessageBoxAnswer(QMessageBox::Discard);
        app.Quit();
        // The window leaves documents open in the office, as Word would: the user closes it there.
        if (const Reference<css::frame::XModel> model = OpenDocument(opened); model.is())
            Reference<css::util::XCloseable>(model, UNO_QUERY_THROW)->close(true);
    };
    const QString first = dir.Path(QStringLiteral("первый.docx"));
    const QString second = dir.Path(QStringLiteral("второй.docx"));
    pass(first, false);
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(DocumentPart(doc, "word/document.xml"), original);
    pass(second, true);
    EXPECT_NE(WriterFileText(first), WriterFileText(doc));
    EXPECT_EQ(WriterFileText(second), WriterFileText(first));
    EXPECT_EQ(DocumentPart(second, "word/document.xml"), DocumentPart(first, "word/document.xml"));
}
