// The whole cycle a user goes through, in each mode reached from the start-up choice: open the document,
// F9, decide, "Заменить ", "Сохранить как..." to a new file, "Сохранить список замен"; then the original
// document opened again, "Открыть список замен", "Заменить ", save again: the second file is the first
// one byte for byte (for the simulated Word, which saves nothing, the document's text).

#include "core/contextentries.h"
#include "core/contextentry.h"
#include "hosts/word/sim/wordsimdocument.h"
#include "hosts/word/sim/wordsimulator.h"
#include "hosts/word/wordvarapplication.h"
#include "review/wordhost.h"
#include "review/wordsource.h"
#include "tests/core/scopedenv.h"
#include "tests/documents/packagetesting.h"
#include "tests/hosts/idml/icmltesting.h"
#include "tests/hosts/idml/idmltesting.h"
#include "tests/ui/startup.h"
#include "ui/candidatetreeview.h"
#include "ui/saveasdialog.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using tarvtest::Startup;

namespace {

QByteArray FileBytes(const QString& name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A menu command of the window, by its text without the underlining mark.
QAction* Command(TMainForm* w, const QString& text) {
    for (QAction* a : w->findChildren<QAction*>()) {
        if (QString(a->text()).remove(QLatin1Char('&')) == text)
            return a;
    }
    return nullptr;
}

const QString kText = QStringLiteral("Мне все равно, он пришел. Мы еще раз увидели зеленую елку.\n"
                                     "Еще раз: все мы тут, и все было тихо; он ушел.\n");

const QKeyCombination kEnter(Qt::Key_Return);
const QKeyCombination kDown(Qt::Key_Down);
const QKeyCombination kOpen(Qt::ControlModifier, Qt::Key_O);
const QKeyCombination kSave(Qt::ControlModifier, Qt::Key_S);

// How "Сохранить как..." asks for the new file's name.
enum class SaveWay {
    TypeDialog, // file mode's own dialog with the type and the encoding
    FileDialog, // a file dialog for a new file of the document's own type
    None,       // the simulated Word saves nothing: the document's text is compared
};

struct Mode {
    const char* name;
    QList<QKeyCombination> keys; // the answer to the start-up dialog
    TDOleServer server;
    SaveWay save;
    // Writes the document into the folder and returns its name; empty (with why) when it cannot be made.
    std::function<QString(const TestFolder&, QString& why)> make;
};

const QList<Mode>& Modes() {
    static const QList<Mode> modes = {
        {"fb2",
         {kDown, kDown, kDown, kEnter},
         osNone,
         SaveWay::TypeDialog,
         [](const TestFolder& dir, QString&) {
             QString body;
             for (const QString& line : kText.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                 body += QStringLiteral("<p>%1</p>\r\n").arg(line);
             return dir.WriteUtf8(QStringLiteral("Роман.fb2"),
                                  QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                                                 "<FictionBook><body><section>\r\n%1</section></body>"
                                                 "</FictionBook>\r\n")
                                      .arg(body));
         }},
        {"txt",
         {kDown, kDown, kDown, kEnter},
         osNone,
         SaveWay::TypeDialog,
         [](const TestFolder& dir, QString&) {
             return dir.WriteUtf8(QStringLiteral("Заметки.txt"), kText);
         }},
        {"docx",
         {kDown, kDown, kDown, kEnter},
         osNone,
         SaveWay::FileDialog,
         [](const TestFolder& dir, QString& why) {
             return packagetest::Pandoc(dir.Path(QString()), QStringLiteral("Книга"), QStringLiteral("docx"),
                                        why);
         }},
        {"InDesign",
         {QKeyCombination(Qt::AltModifier, Qt::Key_I), kEnter},
         osInDesign,
         SaveWay::FileDialog,
         [](const TestFolder& dir, QString& why) {
             const QString package = dir.Path(QStringLiteral("Вёрстка.idml"));
             if (!WriteZip(package, idml::Package()))
                 why = QStringLiteral("the package was not written");
             return package;
         }},
        {"InCopy",
         {QKeyCombination(Qt::AltModifier, Qt::Key_C), kEnter},
         osInCopy,
         SaveWay::FileDialog,
         [](const TestFolder& dir, QString&) {
             return dir.WriteBytes(QStringLiteral("Материал.icml"),
                                   icml::File(kText.split(QLatin1Char('\n'), Qt::SkipEmptyParts)));
         }},
        {"Word",
         {QKeyCombination(Qt::AltModifier, Qt::Key_W), kEnter},
         osWord,
         SaveWay::None,
         [](const TestFolder& dir, QString&) {
             return dir.WriteUtf8(QStringLiteral("Статья.txt"),
                                  QString(kText).replace(QLatin1Char('\n'), QStringLiteral("\n\n")));
         }},
    };
    return modes;
}

// The text of the simulated Word's active document.
QByteArray WordText(TMainForm* w) {
    auto* source = dynamic_cast<TDWordSource*>(&w->Session().Source());
    auto* word = source ? dynamic_cast<TDWordSimulator*>(&source->App().wa()) : nullptr;
    return word && word->ActiveDocument() ? word->ActiveDocument()->Text().toUtf8() : QByteArray();
}

// One pass of the cycle over a started program, the document open: "Сохранить как..." to stem (in the
// folder of the document) after the replacement; returns what was saved.
class Cycle {
public:
    Cycle(const Mode& mode, const QString& doc) : fMode(mode), fDoc(doc) {}

    // Every file dialog of the window answers with fAnswer.
    void Hook(TMainForm* w) {
        w->ChooseFileHook = [this](const TMainForm::TDFileChoice&) {
            return fAnswer;
        };
    }
    void Open(Startup& app) {
        fAnswer = fDoc;
        app.Key(kOpen);
    }
    // "Заменить ", then "Сохранить как..." into stem; returns the saved bytes.
    QByteArray ReplaceAndSave(Startup& app, const QString& stem) {
        TMainForm* w = app.Window();
        QAction* replace = Command(w, QStringLiteral("Заменить "));
        EXPECT_NE(replace, nullptr);
        if (!replace)
            return {};
        replace->trigger();
        // The status bar tells how many occurrences were written.
        EXPECT_TRUE(w->DocumentChanged())
            << w->findChild<QLabel*>(QStringLiteral("lbl_StatusInfo"))->text().toStdString() << "\n"
            << w->LastMessage().toStdString();
        const QString folder = QFileInfo(fDoc).absolutePath();
        QString saved;
        switch (fMode.save) {
        case SaveWay::None:
            return WordText(w);
        case SaveWay::TypeDialog:
            // The dialog takes the name without its extension; the document's own extension is added.
            QTimer::singleShot(0, [name = folder + QLatin1Char('/') + stem] {
                auto* dialog = qobject_cast<TDSaveAsDialog*>(QApplication::activeModalWidget());
                ASSERT_NE(dialog, nullptr);
                dialog->FileNameEdit()->setText(name);
                dialog->accept();
            });
            saved = folder + QLatin1Char('/') + stem + QLatin1Char('.') + QFileInfo(fDoc).suffix();
            break;
        case SaveWay::FileDialog:
            saved = folder + QLatin1Char('/') + stem + QLatin1Char('.') + QFileInfo(fDoc).suffix();
            fAnswer = saved;
            break;
        }
        app.Key(kSave);
        EXPECT_TRUE(QFile::exists(saved)) << w->LastMessage().toStdString();
        EXPECT_FALSE(w->DocumentChanged());
        return FileBytes(saved);
    }
    // "Сохранить список замен" into list.
    void SaveList(TMainForm* w, const QString& list) {
        fAnswer = list;
        Command(w, QStringLiteral("Сохранить список замен"))->trigger();
        EXPECT_TRUE(QFile::exists(list)) << w->LastMessage().toStdString();
        EXPECT_FALSE(w->NeedToSave());
    }
    void OpenList(TMainForm* w, const QString& list) {
        fAnswer = list;
        Command(w, QStringLiteral("Открыть список замен"))->trigger();
    }

private:
    const Mode& fMode;
    QString fDoc;
    QString fAnswer;
};

// The decisions a user makes: "Согласиться с предложенным" from the popup menu over every row, then one
// ticked occurrence cleared by hand (so that the list carries a decision of the user's own).
void Decide(TMainForm* w) {
    auto* list = w->findChild<TDCandidateTreeView*>(QStringLiteral("vst_Main"));
    ASSERT_NE(list, nullptr);
    list->setFocus();
    list->selectAll();
    w->act_ListChangeCheckStateExecute(0);
    int ticked = 0;
    for (TDContextEntry* e : w->Entries()) {
        if (e->CheckedState() == cbChecked && ++ticked == 2)
            e->SetCheckedState(cbUnchecked);
    }
    ASSERT_GE(ticked, 3) << "too few occurrences to replace";
}

} // namespace

TEST(EndToEndModes, ReplacementListReplaysTheReviewInEveryMode) {
    for (const Mode& mode : Modes()) {
        SCOPED_TRACE(mode.name);
        TestFolder dir;
        QString why;
        const QString doc = mode.make(dir, why);
        if (doc.isEmpty()) {
            ADD_FAILURE() << "no document: " << why.toStdString();
            continue;
        }
        const QByteArray original = FileBytes(doc);
        std::unique_ptr<ScopedEnv> simulator;
        if (mode.server == osWord)
            simulator = std::make_unique<ScopedEnv>(kWordSimulatorVariable, doc);
        const QString list = dir.Path(QStringLiteral("решения.wtr"));
        Cycle cycle(mode, doc);

        // The review, replaced, saved, kept as a list.
        QByteArray first;
        QByteArray before;
        {
            Startup app;
            ASSERT_TRUE(app.Start(mode.keys));
            TMainForm* w = app.Window();
            ASSERT_EQ(w->Session().Source().Kind(), mode.server);
            cycle.Hook(w);
            if (mode.server != osWord)
                cycle.Open(app);
            ASSERT_TRUE(w->Session().Source().HasDocument()) << w->LastMessage().toStdString();
            before = mode.save == SaveWay::None ? WordText(w) : original;
            app.Key(Qt::Key_F9);
            ASSERT_GT(w->Entries().Count(), 0) << w->LastMessage().toStdString();
            Decide(w);
            first = cycle.ReplaceAndSave(app, QStringLiteral("первый"));
            ASSERT_FALSE(first.isEmpty());
            EXPECT_NE(first, before);
            cycle.SaveList(w, list);

            // The original document again, in the same window where the mode opens files; the simulated
            // Word reads it again at the next start.
            if (mode.server != osWord) {
                w->SetMessageBoxAnswer(QMessageBox::Discard);
                cycle.Open(app);
                ASSERT_TRUE(w->Session().Source().HasDocument()) << w->LastMessage().toStdString();
                EXPECT_EQ(w->Entries().Count(), 0);
                EXPECT_FALSE(w->DocumentChanged());
                cycle.OpenList(w, list);
                ASSERT_GT(w->Entries().Count(), 0) << w->LastMessage().toStdString();
                const QByteArray second = cycle.ReplaceAndSave(app, QStringLiteral("второй"));
                EXPECT_EQ(second, first);
            }
            // The simulated Word saves nothing: its replacements are dropped with the program.
            w->SetMessageBoxAnswer(QMessageBox::Discard);
        }
        if (mode.server == osWord) {
            Startup app;
            ASSERT_TRUE(app.Start(mode.keys));
            TMainForm* w = app.Window();
            cycle.Hook(w);
            ASSERT_EQ(WordText(w), before);
            cycle.OpenList(w, list);
            ASSERT_GT(w->Entries().Count(), 0) << w->LastMessage().toStdString();
            const QByteArray second = cycle.ReplaceAndSave(app, QStringLiteral("второй"));
            EXPECT_EQ(QString::fromUtf8(second).toStdString(), QString::fromUtf8(first).toStdString());
            w->SetMessageBoxAnswer(QMessageBox::Discard);
        }
        // The opened file is never written.
        EXPECT_EQ(FileBytes(doc), original);
    }
}
