#include "core/contextentry.h"
#include "core/dictionaryset.h"
#include "core/error.h"
#include "core/occurrenceplace.h"
#include "core/word2replace.h"
#include "hosts/word/sim/wordsimulator.h"
#include "hosts/word/wordvarapplication.h"
#include "review/filedetails.h"
#include "review/filesource.h"
#include "review/reviewsession.h"
#include "review/wordhost.h"
#include "review/wordsource.h"
#include "tests/core/testfiles.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

int argc = 1;
char name[] = "tarv_review_tests";
char* argv[] = {name, nullptr};

// The session posts deferred commands to the event loop.
QCoreApplication& App() {
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    return app ? *app : *QCoreApplication::instance();
}

class Session : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        dicts.Dictionary.Add(QStringLiteral("ещё"));
        dicts.Dictionary.Add(QStringLiteral("пришёл"));
        dicts.Duals.AddLine(QStringLiteral("всё\t0"));
        dicts.ContextRegs.AddLine(QStringLiteral("всё\tвсе\\s+равно\t2"));
    }
    std::unique_ptr<TDReviewSession> Open(const QString& text) {
        auto session = std::make_unique<TDReviewSession>(std::make_unique<TDFileSource>(), &dicts);
        session->OpenDocument(dir.WriteUtf8(QStringLiteral("doc.txt"), text));
        return session;
    }
    TDDictionarySet dicts;
    TestFolder dir;
};

// A source whose run fails after filing nothing, or that stops itself part-way.
class FailingSource : public TDFileSource {
public:
    void Analyse(TDWords2Replace&, TDWords2Replace&, TDContextEntries&, const TDRunOptions&,
                 const TDDictionarySet&, TDRunControl&) override {
        throw TDError(QStringLiteral("сбой анализа"));
    }
};

// A source whose replacement fails after looking at `failAt` occurrences, as a host that went away would.
class FailingReplaceSource : public TDFileSource {
public:
    int failAt = 2;
    TDReplaceReport Replace(TDContextEntries& entries,
                            const std::function<void(int, int)>& progress) override {
        return TDFileSource::Replace(entries, [&](int done, int total) {
            if (done == failAt)
                throw TDError(QStringLiteral("сбой записи"));
            if (progress)
                progress(done, total);
        });
    }
};

} // namespace

TEST_F(Session, AnalyseAgreeReplace) {
    auto session = Open(QStringLiteral("Мне все равно, он пришел.\nЕще раз: все мы тут.\n"));
    const TDRunResult run = session->Analyse(TDRunOptions(), false);
    EXPECT_FALSE(run.Failed);
    EXPECT_EQ(run.EntriesAdded, 4);
    EXPECT_TRUE(session->NeedToSave());
    session->AgreeWithSuggestions();
    const TDReplaceReport report = session->Replace();
    EXPECT_EQ(report.Changed, 3); // «все равно», «пришел», «Еще»; the plain «все» stays undecided
    EXPECT_TRUE(session->DocumentChanged());
    EXPECT_EQ(
        session->Source().FileDetails()->Lines(),
        (QStringList{QStringLiteral("Мне всё равно, он пришёл."), QStringLiteral("Ещё раз: все мы тут.")}));
}

// The line shown above an occurrence is the window's own copy: it stays when another document
// replaces the one it came from, and when the replacement changes letters in that line.
TEST_F(Session, PreviousTextOutlivesItsDocument) {
    auto session = Open(QStringLiteral("Первая строка.\nОн пришел вчера.\nЕще раз.\n"));
    session->Analyse(TDRunOptions(), false);
    const TDContextEntry* again = nullptr;
    for (const TDContextEntry* e : session->Entries())
        again = e->Line() == 2 ? e : again;
    ASSERT_NE(again, nullptr);
    const QString previous = session->Source().FileDetails()->PreviousText(*again);
    EXPECT_EQ(previous, QStringLiteral("Он пришел вчера."));
    session->AgreeWithSuggestions();
    session->Replace();
    EXPECT_EQ(previous, QStringLiteral("Он пришел вчера."));
    session->OpenDocument(dir.WriteUtf8(QStringLiteral("other.txt"), QStringLiteral("Другой текст.")));
    EXPECT_EQ(previous, QStringLiteral("Он пришел вчера."));
}

// A list of the five-field form has no places: the replacement refuses it and changes nothing (and
// without a document it is refused too); a list with places loaded over a document whose words have
// moved replaces nothing where the words are not and counts them.
TEST_F(Session, ListsThatCannotBeReplacedAreRefusedOrCounted) {
    const QString text = QStringLiteral("Мне все равно, он пришел.\nЕще раз: все мы тут, и все.\nКот.");
    const QString old = dir.Write1251(QStringLiteral("old.wtr"),
                                      QStringLiteral("всё\t2\t1\r\nвсё|1|0|1|2\r\nМне \r\n равно\r\nМне \r\n "
                                                     "равно, он пришел.\r\n"));
    const auto refusal = [](TDReviewSession& session) {
        try {
            session.Replace({}, false);
        } catch (const TDError& e) {
            return e.Message();
        }
        return QString();
    };

    TDReviewSession empty(std::make_unique<TDFileSource>(), &dicts);
    ASSERT_TRUE(empty.LoadList(old));
    EXPECT_TRUE(refusal(empty).contains(QStringLiteral("Нет открытого документа")))
        << refusal(empty).toStdString();

    auto session = Open(text);
    ASSERT_TRUE(session->LoadList(old));
    const QString noPlaces = refusal(*session);
    EXPECT_TRUE(noPlaces.contains(QStringLiteral("нет положений"))) << noPlaces.toStdString();
    EXPECT_EQ(session->Source().FileDetails()->Lines(), text.split(QLatin1Char('\n')));
    EXPECT_FALSE(session->DocumentChanged());

    // A list with places, over a document whose words have moved.
    session->Analyse(TDRunOptions(), false);
    for (TDContextEntry* e : session->Entries()) {
        if (e->TextEPure().compare(QStringLiteral("все"), Qt::CaseInsensitive) == 0)
            e->SetCheckedState(e->After().startsWith(QStringLiteral(" мы")) ? cbUnchecked : cbChecked);
    }
    const QString list = dir.Path(QStringLiteral("list.wtr"));
    session->SaveList(list);
    session->OpenDocument(dir.WriteUtf8(QStringLiteral("other.txt"), QStringLiteral("Кот.\n") + text));
    ASSERT_TRUE(session->LoadList(list));
    const TDReplaceReport report = session->Replace({}, false);
    EXPECT_GT(report.Misplaced, 0);
    EXPECT_EQ(session->Source().FileDetails()->Lines().first(), QStringLiteral("Кот."));
}

// A hidden occurrence is not changed even though it is ticked; an undecided one is not changed either.
TEST_F(Session, ReplaceWritesTheTickedVisibleOccurrences) {
    auto session = Open(QStringLiteral("Он пришел, и все.\nЕще раз."));
    session->Analyse(TDRunOptions(), false);
    for (TDContextEntry* e : session->Entries())
        if (e->TextE() == QStringLiteral("Еще"))
            e->SetVisible(false);
    session->Replace({}, false);
    EXPECT_EQ(session->Source().FileDetails()->Lines(), QStringList({"Он пришёл, и все.", "Еще раз."}));
}

TEST_F(Session, RefusalsLeaveTheReviewAsItWas) {
    auto session = Open(QStringLiteral("Еще раз.\n"));
    session->Analyse(TDRunOptions(), false);
    ASSERT_EQ(session->Entries().Count(), 1);
    // A file of no known type: the document and its review stay.
    try {
        session->OpenDocument(dir.WriteBytes(QStringLiteral("paper.pdf"), "%PDF"));
        FAIL() << "opened a PDF";
    } catch (const TDError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Неизвестный тип файла"));
    }
    EXPECT_EQ(session->Entries().Count(), 1);
    EXPECT_TRUE(session->Source().FileName().endsWith(QStringLiteral("doc.txt")));
    // No document: no run.
    TDReviewSession empty(std::make_unique<TDFileSource>(), &dicts);
    EXPECT_TRUE(empty.Analyse(TDRunOptions(), false).Refused);
}

TEST_F(Session, AFailedRunEmptiesTheReview) {
    TDReviewSession session(std::make_unique<FailingSource>(), &dicts);
    session.OpenDocument(dir.WriteUtf8(QStringLiteral("doc.txt"), QStringLiteral("Еще.\n")));
    int resets = 0;
    QObject::connect(&session, &TDReviewSession::ListReset, [&] { ++resets; });
    const TDRunResult run = session.Analyse(TDRunOptions(), false);
    EXPECT_TRUE(run.Failed);
    EXPECT_EQ(run.Error, QStringLiteral("сбой анализа"));
    EXPECT_EQ(resets, 1);
    EXPECT_FALSE(session.NeedToSave());
}

TEST_F(Session, ACommandDuringARunWaitsForItToStop) {
    QString text;
    for (int i = 0; i < 2000; ++i)
        text += QStringLiteral("Еще строка.\n");
    auto session = Open(text);
    bool ranNow = true;
    int entriesWhenRun = -1;
    QObject::connect(session.get(), &TDReviewSession::RunProgress, [&](int step, int, int, qint64, int) {
        // The first report comes at the first step.
        if (step == 0 && ranNow)
            ranNow = session->WhenIdle([&] { entriesWhenRun = session->Entries().Count(); });
        // Inside the run the model cannot be swapped out.
        if (step == 0) {
            EXPECT_THROW(session->LoadList(dir.Path(QStringLiteral("none.wtr"))), TDError);
        }
    });
    const TDRunResult run = session->Analyse(TDRunOptions(), false);
    EXPECT_FALSE(ranNow);
    EXPECT_TRUE(run.Stopped);
    EXPECT_LT(session->Entries().Count(), 2000);
    EXPECT_EQ(entriesWhenRun, -1); // not yet: it runs from the event loop after the run
    QCoreApplication::processEvents();
    EXPECT_EQ(entriesWhenRun, session->Entries().Count());
    // With no run, a command runs at once.
    EXPECT_TRUE(session->WhenIdle([] {}));
}

TEST_F(Session, ReplacingAListWithoutPlacesSaysSo) {
    auto session = Open(QStringLiteral("Еще раз.\n"));
    session->Analyse(TDRunOptions(), false);
    for (TDContextEntry* e : session->Entries())
        e->SetChID(0); // as read from a list of the five-field form
    EXPECT_THROW(session->Replace(), TDError);
    EXPECT_FALSE(session->DocumentChanged());
}

// A replacement that fails or is stopped part-way keeps what it wrote: those occurrences are marked as
// written, the document counts as changed (closing asks to save it), and the message says how far it got.
TEST_F(Session, AReplacementEndedPartWayKeepsWhatItWrote) {
    const QString text = QStringLiteral("Еще раз.\nОн пришел.\nЕще два.\nПришел он.\n");
    auto source = std::make_unique<FailingReplaceSource>();
    FailingReplaceSource* failing = source.get();
    TDReviewSession session(std::move(source), &dicts);
    session.OpenDocument(dir.WriteUtf8(QStringLiteral("doc.txt"), text));
    session.Analyse(TDRunOptions(), false);
    session.AgreeWithSuggestions();
    ASSERT_EQ(session.Entries().Count(), 4);
    try {
        session.Replace({}, false);
        FAIL() << "the failure was not reported";
    } catch (const TDError& e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("Замена прервана: сбой записи\n\nЗаменено вхождений: 2 из 4; не "
                                 "заменено: 2."));
    }
    EXPECT_TRUE(session.DocumentChanged());
    int marked = 0;
    for (const TDContextEntry* e : session.Entries())
        marked += e->IsYoInDoc() ? 1 : 0;
    EXPECT_EQ(marked, 2);
    EXPECT_FALSE(session.Running());

    // A stop request ends it before its next occurrence; what it wrote stays.
    failing->failAt = -1;
    bool asked = false;
    const TDReplaceReport stopped = session.Replace(
        [&](int, int) {
            if (!asked)
                session.RequestStop();
            asked = true;
        },
        false);
    EXPECT_TRUE(stopped.Stopped);
    EXPECT_EQ(stopped.Changed, 0);
    // Commands wait for a replacement as they wait for an analysis.
    int ran = 0;
    session.Replace(
        [&](int, int) {
            if (ran == 0) {
                EXPECT_FALSE(session.WhenIdle([&] { ++ran; }));
            }
        },
        false);
    EXPECT_EQ(ran, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, 1);
    // The command stopped it; the next one writes the rest.
    session.Replace({}, false);
    EXPECT_EQ(session.Source().FileDetails()->Lines(),
              (QStringList{QStringLiteral("Ещё раз."), QStringLiteral("Он пришёл."),
                           QStringLiteral("Ещё два."), QStringLiteral("Пришёл он.")}));
}

TEST(OccurrencePlace, EachSourceGivesTheFieldsTheirMeaning) {
    TDContextEntry e;
    e.SetLine(4);
    e.SetChID(7);
    e.SetIDID(2);
    e.SetStoryID(3);
    e.SetPage(5);
    e.SetColumn(9);
    e.SetTextYoPure(QStringLiteral("ещё"));
    EXPECT_EQ(std::get<TDLinePlace>(PlaceOf(e, osNone)), (TDLinePlace{4, 7}));
    EXPECT_EQ(std::get<TDPagePlace>(PlaceOf(e, osWord)), (TDPagePlace{5, 4, 9}));
    EXPECT_EQ(std::get<TDStoryPlace>(PlaceOf(e, osInCopy)), (TDStoryPlace{3, 2, 7}));
    e.SetStoryID(-1); // a list that did not keep the story
    EXPECT_TRUE(std::holds_alternative<std::monostate>(PlaceOf(e, osInCopy)));
    e.SetTextYoPure(QString());
    EXPECT_TRUE(std::holds_alternative<std::monostate>(PlaceOf(e, osNone)));
}

// Word mode: a review kept as a list and read again over the document in a fresh Word is carried out,
// each occurrence at its page, line and column, whether the list was saved before the replacement or
// after it (when the review marks its occurrences written).
TEST_F(Session, AWordReviewKeptAsAListIsReplacedAfterARestart) {
    const QString doc = dir.WriteUtf8(QStringLiteral("статья.txt"),
                                      QStringLiteral("Мне все равно, он пришел.\n\nЕще раз: все тут.\n"));
    auto wordSession = [&] {
        auto source = std::make_unique<TDWordSource>(
            std::make_unique<TDWordVarApplication>(WordSimulatorConnector({doc})));
        EXPECT_TRUE(source->Connect().isEmpty());
        return std::make_unique<TDReviewSession>(std::move(source), &dicts);
    };
    auto text = [](TDReviewSession& session) {
        auto& word = dynamic_cast<TDWordSimulator&>(dynamic_cast<TDWordSource&>(session.Source()).App().wa());
        return word.ActiveDocument()->Text();
    };
    for (const bool savedAfterReplacing : {false, true}) {
        SCOPED_TRACE(savedAfterReplacing ? "saved after replacing" : "saved before replacing");
        const QString list = dir.Path(QStringLiteral("статья.wtr"));
        QString expected;
        {
            auto session = wordSession();
            ASSERT_FALSE(session->Analyse(TDRunOptions(), false).Failed);
            session->AgreeWithSuggestions();
            if (!savedAfterReplacing)
                session->SaveList(list);
            EXPECT_EQ(session->Replace().Changed, 3);
            if (savedAfterReplacing)
                session->SaveList(list);
            expected = text(*session);
        }
        auto session = wordSession();
        ASSERT_TRUE(session->LoadList(list));
        const TDReplaceReport report = session->Replace();
        EXPECT_EQ(report.Changed, 3);
        EXPECT_EQ(report.Misplaced + report.WithoutPlace, 0);
        EXPECT_EQ(text(*session), expected);
        EXPECT_TRUE(expected.startsWith(QStringLiteral("Мне всё равно, он пришёл.\rЕщё раз: все тут.")))
            << expected.toStdString();
    }
}
