// A review in Word mode over the simulated Word: a Word that goes away in the middle of a replacement,
// and a run over text without candidates that must still let events through.
#include "core/contextentry.h"
#include "core/decisions.h"
#include "core/dictionaryset.h"
#include "core/error.h"
#include "hosts/word/sim/wordsimulator.h"
#include "hosts/word/worderror.h"
#include "hosts/word/wordvarapplication.h"
#include "review/reviewsession.h"
#include "review/wordsource.h"
#include "tests/core/testfiles.h"

#include <QCoreApplication>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

int argc = 1;
char name[] = "tarv_review_tests";
char* argv[] = {name, nullptr};

QCoreApplication& App() {
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    return app ? *app : *QCoreApplication::instance();
}

// A simulated Word whose connection breaks at its n-th replacement, as an office that crashed.
class DyingWord : public TDWordSimulator {
public:
    explicit DyingWord(int survives) : fSurvives(survives) {}
    bool FindExecute(const TDWordFindArgs& args) override {
        if (args.Replace != wdReplaceNone && fWrites++ >= fSurvives)
            throw TDWordError(QStringLiteral("LibreOffice Writer: связь с офисом потеряна"), true);
        return TDWordSimulator::FindExecute(args);
    }

private:
    int fSurvives;
    int fWrites = 0;
};

class WordSession : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        dicts.Dictionary.Add(QStringLiteral("ещё"));
        dicts.Dictionary.Add(QStringLiteral("пришёл"));
    }
    // A session over a Word made by connector, with fileName open.
    std::unique_ptr<TDReviewSession> Open(TDWordVarApplication::Connector connector,
                                          const QString& fileName) {
        auto source =
            std::make_unique<TDWordSource>(std::make_unique<TDWordVarApplication>(std::move(connector)));
        EXPECT_TRUE(source->Connect().isEmpty());
        auto session = std::make_unique<TDReviewSession>(std::move(source), &dicts);
        session->OpenDocument(fileName);
        return session;
    }
    TDDictionarySet dicts;
    TestFolder dir;
};

int Marked(const TDReviewSession& session) {
    int n = 0;
    for (const TDContextEntry* e : session.Entries())
        n += e->IsYoInDoc() ? 1 : 0;
    return n;
}

} // namespace

// Word (the office standing in for it) dies during "Заменить ": what was written is marked and reported,
// the document counts as changed, and the next "Заменить " connects anew, opens the document again and
// writes every decided occurrence into it.
TEST_F(WordSession, AWordThatDiesPartWayIsConnectedAgainAndTheWorkGoesOn) {
    const QString doc = dir.WriteUtf8(QStringLiteral("doc.txt"),
                                      QStringLiteral("Еще раз. Он пришел.\n\nЕще два. Пришел он.\n"));
    int connections = 0;
    std::shared_ptr<TDWordSimulator> last;
    auto session = Open(
        [&]() -> std::shared_ptr<TDWordOperations> {
            ++connections;
            last = connections == 1 ? std::make_shared<DyingWord>(2) : std::make_shared<TDWordSimulator>();
            return last;
        },
        doc);
    ASSERT_FALSE(session->Analyse(TDRunOptions(), false).Failed);
    ASSERT_EQ(session->Entries().Count(), 4);
    session->AgreeWithSuggestions();
    try {
        session->Replace({}, false);
        FAIL() << "the lost connection was not reported";
    } catch (const TDError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("связь с офисом потеряна")))
            << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Заменено вхождений: 2 из 4")))
            << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains(QStringLiteral("снова откроет «doc.txt»")))
            << e.Message().toStdString();
    }
    EXPECT_EQ(Marked(*session), 2);
    EXPECT_TRUE(session->DocumentChanged());
    EXPECT_TRUE(session->Source().HasDocument());

    const TDReplaceReport again = session->Replace({}, false);
    EXPECT_EQ(connections, 2);
    EXPECT_EQ(again.Changed, 4);
    EXPECT_EQ(Marked(*session), 4);
    ASSERT_NE(last->ActiveDocument(), nullptr);
    EXPECT_EQ(last->ActiveDocument()->Text(), QStringLiteral("Ещё раз. Он пришёл.\rЕщё два. Пришёл он.\r"));
}

// A run over long text without candidates lets events through all the same: a stop request sent from
// the event loop ends it.
TEST_F(WordSession, ARunOverTextWithoutCandidatesStillHearsAStop) {
    QString text;
    for (int i = 0; i < 3000; ++i)
        text += QStringLiteral("Кот спит на окне, и тут тихо.\n\n");
    const QString doc = dir.WriteUtf8(QStringLiteral("quiet.txt"), text);
    auto session =
        Open([]() -> std::shared_ptr<TDWordOperations> { return std::make_shared<TDWordSimulator>(); }, doc);
    QTimer::singleShot(0, session.get(), [&] { session->RequestStop(); });
    const TDRunResult run = session->Analyse(TDRunOptions(), true);
    EXPECT_FALSE(run.Failed) << run.Error.toStdString();
    EXPECT_TRUE(run.Stopped);
}
