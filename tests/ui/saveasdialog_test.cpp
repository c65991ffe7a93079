/*
 * Tests the save-as dialog, a file dialog with the native dialog switched off and an extra
 * encoding group, and the plain dialogs made by ChooseFileInDialog. Some tests build
 * TDSaveAsDialog directly and read its state at once. Others call the static Choose, which runs it
 * modally and returns a TDSaveChoice. For those, WhenShown queues the user's part to run once the
 * modal loop starts, and TypeName feeds the name in key by key. A choice carries FileName as typed
 * and TargetFileName, the file the save will write, and the two can differ in extension.
 */
#include "core/filetypes.h"
#include "ui/filechoice.h"
#include "ui/saveasdialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

// Names in failure messages as text.
static void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

// The order matches the TDFileEncoding values: item 0 gives feWin1251, item 1 feUTF8 and item 2
// feNone, as EachItemGivesItsEncoding checks.
const QStringList kEncodingItems = {QStringLiteral("windows-1251"), QStringLiteral("utf-8"),
                                    QStringLiteral("unknown")};

void Touch(const QString& fileName) {
    QFile file(fileName);
    // A failing ASSERT in a void helper returns from the helper only; the calling test goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << fileName.toStdString();
}

// Runs answer on the modal widget of type T once the running event loop gets to it. Anything else that
// is modal then is closed, so that a wrong dialog fails the test instead of waiting for a user.
template <class T> void WhenShown(std::function<void(T&)> answer) {
    // A zero-interval single shot queued before Choose runs inside the dialog's exec loop. answer
    // is captured by value because WhenShown returns before the shot fires. The references inside
    // answer must outlive that exec.
    QTimer::singleShot(0, [answer] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* widget = qobject_cast<T*>(modal)) {
            answer(*widget);
            return;
        }
        ADD_FAILURE() << "expected modal " << T::staticMetaObject.className() << ", found "
                      << (modal ? modal->metaObject()->className() : "none");
        // Closing the unexpected widget ends its modal loop, so the call that opened it returns
        // and the test can report.
        if (modal)
            modal->close();
    });
}

// Replaces the file name as a user types it, key by key (QTest::keyClicks takes Latin letters only).
// The line edit has no focus here: the dialog must not mind.
void TypeName(TDSaveAsDialog& dialog, const QString& name) {
    QLineEdit* edit = dialog.FileNameEdit();
    ASSERT_NE(edit, nullptr);
    edit->clear();
    for (const QChar c : name)
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    // Confirms every character arrived before the dialog acts on the name.
    ASSERT_EQ(edit->text(), name);
}

} // namespace

TEST(SaveAsDialog, CaptionsAndFileTypes) {
    QTemporaryDir dir;
    TDSaveAsDialog dialog(dir.filePath(QStringLiteral("Роман.fb2")), ftFB2, feUTF8, dir.path());

    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Сохранить как..."));
    EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(dialog.labelText(QFileDialog::FileName), QStringLiteral("имя файла"));
    EXPECT_EQ(dialog.labelText(QFileDialog::Accept), QStringLiteral("Сохранить"));
    // What the user sees: the label beside the name and the button.
    auto* label = dialog.findChild<QLabel*>(QStringLiteral("fileNameLabel"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("имя файла"));
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    QStringList buttonTexts;
    for (QAbstractButton* button : buttons->buttons())
        buttonTexts << button->text();
    EXPECT_TRUE(buttonTexts.contains(QStringLiteral("Сохранить"))) << buttonTexts.join(u',').toStdString();

    // Six filters in this order. A type index counts from 1 along this list, so FB2 is 1, TXT is 4
    // and "все файлы" is 6.
    const QStringList types = {QStringLiteral("fb2 файл (*.fb2)"), QStringLiteral("html файл (*.htm*)"),
                               QStringLiteral("XML файл (*.xml)"), QStringLiteral("TXT файл (*.txt)"),
                               QStringLiteral("RTF файл (*.rtf)"), QStringLiteral("все файлы (*.*)")};
    EXPECT_EQ(dialog.nameFilters(), types);
    auto* typeCombo = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(typeCombo, nullptr);
    QStringList shown;
    for (int i = 0; i < typeCombo->count(); ++i)
        shown << typeCombo->itemText(i);
    EXPECT_EQ(shown, types);
}

// The save dialog of a package or a host document (a plain file dialog) reads like the save dialog of
// text files: the same labels, the same button; the open dialog says "Открыть".
TEST(SaveAsDialog, EverySaveDialogHasTheSameLabels) {
    QTemporaryDir dir;
    TDSaveAsDialog text(dir.filePath(QStringLiteral("Роман.fb2")), ftFB2, feUTF8, dir.path());
    const QFileDialog::DialogLabel labels[] = {QFileDialog::LookIn, QFileDialog::FileName,
                                               QFileDialog::FileType, QFileDialog::Accept,
                                               QFileDialog::Reject};
    // The same choice is shown once as a save and once as an open. Each label of the plain dialog
    // is compared with the save-as dialog's own, except Accept when opening.
    for (const bool save : {true, false}) {
        SCOPED_TRACE(save ? "save" : "open");
        TDFileChoice choice;
        choice.Save = save;
        choice.Title = QStringLiteral("Сохранить как...");
        choice.Folder = dir.path();
        choice.Filters = {QStringLiteral("Документ Word (*.docx)")};
        bool seen = false;
        WhenShown<QFileDialog>([&](QFileDialog& dialog) {
            seen = true;
            if (save) {
                EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
            }
            for (const QFileDialog::DialogLabel label : labels) {
                if (label == QFileDialog::Accept && !save)
                    EXPECT_EQ(dialog.labelText(label), QStringLiteral("Открыть"));
                else
                    EXPECT_EQ(dialog.labelText(label), text.labelText(label)) << int(label);
            }
            // Rejecting makes ChooseFileInDialog return an empty string, which the check below
            // expects.
            dialog.reject();
        });
        EXPECT_TRUE(ChooseFileInDialog(nullptr, choice).isEmpty());
        EXPECT_TRUE(seen);
    }
    EXPECT_EQ(text.labelText(QFileDialog::LookIn), QStringLiteral("папка"));
    EXPECT_EQ(text.labelText(QFileDialog::FileType), QStringLiteral("тип файла"));
    EXPECT_EQ(text.labelText(QFileDialog::Reject), QStringLiteral("Отмена"));
}

TEST(SaveAsDialog, InitialTypeFollowsTheExtensionAsWritten) {
    struct Case {
        const char* name;
        int index;
    };
    // The extension is matched exactly as written. ".htm" and ".html" both give 2, through the
    // filter "*.htm*". ".TXT", ".Fb2", ".doc" and no extension at all fall to 6, "все файлы".
    const Case cases[] = {{"Роман.fb2", 1}, {"Роман.html", 2}, {"Роман.htm", 2}, {"Роман.xml", 3},
                          {"Роман.txt", 4}, {"Роман.rtf", 5},  {"Роман.TXT", 6}, {"Роман.Fb2", 6},
                          {"Роман.doc", 6}, {"Роман", 6}};
    QTemporaryDir dir;
    for (const Case& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        TDSaveAsDialog dialog(dir.filePath(name), FileTypeOfName(name), feWin1251, dir.path());
        EXPECT_EQ(dialog.TypeIndex(), c.index) << c.name;
        EXPECT_EQ(dialog.selectedNameFilter(), dialog.nameFilters().at(c.index - 1)) << c.name;
    }
}

TEST(SaveAsDialog, DefaultNameAndFolder) {
    QTemporaryDir opened;
    QTemporaryDir last;
    struct Case {
        const char* fileName;
        QString folder;
        const char* name;
        QString shownFolder;
    };
    // The name edit gets the document's base name plus " (ё)". The folder is the last folder
    // given, or the document's own when that is empty.
    const Case cases[] = {
        {"Роман.fb2", last.path(), "Роман (ё)", last.path()},
        // Without a last folder the dialog opens where the document lies.
        {"Роман.fb2", QString(), "Роман (ё)", opened.path()},
        // Only the extension goes, not what follows an earlier dot.
        {"Т. Манн. Будденброки.txt", last.path(), "Т. Манн. Будденброки (ё)", last.path()},
    };
    for (const Case& c : cases) {
        TDSaveAsDialog dialog(opened.filePath(QString::fromUtf8(c.fileName)), ftFB2, feUTF8, c.folder);
        ASSERT_NE(dialog.FileNameEdit(), nullptr);
        EXPECT_EQ(dialog.FileNameEdit()->text(), QString::fromUtf8(c.name)) << c.fileName;
        EXPECT_EQ(dialog.directory().absolutePath(), QDir(c.shownFolder).absolutePath()) << c.fileName;
        EXPECT_TRUE(dialog.ChosenFileName().isEmpty()) << "nothing is chosen before the dialog is accepted";
    }
}

TEST(SaveAsDialog, EncodingChoiceForTextTypes) {
    QTemporaryDir dir;
    struct Case {
        TDFileEncoding encoding;
        int item;
    };
    const Case encodings[] = {{feWin1251, 0}, {feUTF8, 1}, {feNone, 2}};
    const TDFileType types[] = {ftFB2, ftHtml, ftXML, ftTXT};
    // Every text type is tried with every encoding, 4 × 3 = 12 dialogs. Each must show the same
    // group and items, select the item of the given encoding and report it back.
    for (TDFileType type : types) {
        for (const Case& c : encodings) {
            const std::string where =
                "type " + std::to_string(type) + ", encoding " + std::to_string(c.encoding);
            TDSaveAsDialog dialog(dir.filePath(QStringLiteral("Роман.fb2")), type, c.encoding, dir.path());
            ASSERT_NE(dialog.grp_Encoding, nullptr) << where;
            ASSERT_NE(dialog.cmb_Encoding, nullptr) << where;
            EXPECT_EQ(dialog.grp_Encoding->title(), QStringLiteral("Encoding")) << where;
            EXPECT_TRUE(dialog.grp_Encoding->font().bold()) << where;
            EXPECT_FALSE(dialog.cmb_Encoding->font().bold()) << "only the title stands out; " << where;
            EXPECT_EQ(dialog.cmb_Encoding->parentWidget(), dialog.grp_Encoding) << where;
            QStringList items;
            for (int i = 0; i < dialog.cmb_Encoding->count(); ++i)
                items << dialog.cmb_Encoding->itemText(i);
            EXPECT_EQ(items, kEncodingItems) << where;
            EXPECT_EQ(dialog.cmb_Encoding->currentIndex(), c.item) << where;
            EXPECT_EQ(dialog.SaveEncoding(), c.encoding) << where;

            // A row of its own under everything else, across the whole dialog.
            auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
            ASSERT_NE(grid, nullptr) << where;
            const int at = grid->indexOf(dialog.grp_Encoding);
            ASSERT_GE(at, 0) << where;
            int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
            grid->getItemPosition(at, &row, &column, &rowSpan, &columnSpan);
            EXPECT_EQ(row, grid->rowCount() - 1) << where;
            EXPECT_EQ(column, 0) << where;
            EXPECT_EQ(columnSpan, grid->columnCount()) << where;
        }
    }
}

TEST(SaveAsDialog, EachItemGivesItsEncoding) {
    QTemporaryDir dir;
    TDSaveAsDialog dialog(dir.filePath(QStringLiteral("Роман.txt")), ftTXT, feNone, dir.path());
    ASSERT_NE(dialog.cmb_Encoding, nullptr);
    const TDFileEncoding expected[] = {feWin1251, feUTF8, feNone};
    for (int item = 0; item < 3; ++item) {
        dialog.cmb_Encoding->setCurrentIndex(item);
        EXPECT_EQ(dialog.SaveEncoding(), expected[item]) << "item " << item;
    }
}

TEST(SaveAsDialog, NoEncodingChoiceForOtherTypes) {
    QTemporaryDir dir;
    // For these types neither member is created, and no group of that name exists among the
    // children. SaveEncoding simply returns the encoding passed in.
    const TDFileType types[] = {ftRTF, ftNone, ftWord};
    const TDFileEncoding encodings[] = {feWin1251, feUTF8, feNone};
    for (TDFileType type : types) {
        for (TDFileEncoding encoding : encodings) {
            TDSaveAsDialog dialog(dir.filePath(QStringLiteral("Роман.rtf")), type, encoding, dir.path());
            EXPECT_EQ(dialog.grp_Encoding, nullptr) << type;
            EXPECT_EQ(dialog.cmb_Encoding, nullptr) << type;
            EXPECT_EQ(dialog.findChild<QGroupBox*>(QStringLiteral("grp_Encoding")), nullptr) << type;
            EXPECT_EQ(dialog.SaveEncoding(), encoding) << "the document's own; type " << type;
        }
    }
}

TEST(SaveAsDialog, ChoiceOfNameTypeAndEncoding) {
    QTemporaryDir dir;
    WhenShown<TDSaveAsDialog>([](TDSaveAsDialog& dialog) {
        // The type first: switching it afterwards would rewrite the typed extension.
        auto* typeCombo = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(typeCombo, nullptr);
        // Three presses of Down move the type combo from FB2, index 1, to TXT, index 4.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(typeCombo, Qt::Key_Down);
        dialog.cmb_Encoding->setCurrentIndex(dialog.cmb_Encoding->findText(QStringLiteral("windows-1251")));
        TypeName(dialog, QStringLiteral("out.txt"));
        dialog.accept();
        // If accept() left the dialog open, rejecting ends its loop so that Choose returns instead
        // of waiting.
        if (dialog.isVisible())
            dialog.reject();
    });
    const TDSaveChoice choice =
        TDSaveAsDialog::Choose(dir.filePath(QStringLiteral("Роман.fb2")), ftFB2, feUTF8, dir.path());
    EXPECT_TRUE(choice.Accepted);
    EXPECT_EQ(choice.FileName, QDir(dir.path()).filePath(QStringLiteral("out.txt")));
    // The file is typed as out.txt, but what the FB2 document will be written to is out.fb2;
    // FileName keeps the name as typed.
    EXPECT_EQ(choice.TargetFileName, QDir(dir.path()).filePath(QStringLiteral("out.fb2")));
    EXPECT_EQ(choice.TypeIndex, 4);
    EXPECT_EQ(choice.Encoding, feWin1251);
}

TEST(SaveAsDialog, AcceptedDefaultsWithoutEncodingChoice) {
    QTemporaryDir dir;
    WhenShown<TDSaveAsDialog>([](TDSaveAsDialog& dialog) { dialog.accept(); });
    const TDSaveChoice choice =
        TDSaveAsDialog::Choose(dir.filePath(QStringLiteral("Роман.rtf")), ftRTF, feWin1251, dir.path());
    EXPECT_TRUE(choice.Accepted);
    // The default name has no extension, and the target gets ".rtf". Index 5 is RTF in the
    // six-item filter list.
    EXPECT_EQ(choice.FileName, QDir(dir.path()).filePath(QStringLiteral("Роман (ё)")));
    EXPECT_EQ(choice.TargetFileName, QDir(dir.path()).filePath(QStringLiteral("Роман (ё).rtf")));
    EXPECT_EQ(choice.TypeIndex, 5);
    EXPECT_EQ(choice.Encoding, feWin1251);
}

TEST(SaveAsDialog, CancelIsNotAccepted) {
    QTemporaryDir dir;
    WhenShown<TDSaveAsDialog>([](TDSaveAsDialog& dialog) {
        TypeName(dialog, QStringLiteral("out"));
        dialog.reject();
    });
    const TDSaveChoice choice =
        TDSaveAsDialog::Choose(dir.filePath(QStringLiteral("Роман.fb2")), ftFB2, feUTF8, dir.path());
    EXPECT_FALSE(choice.Accepted);
    // A name typed before rejecting leaves no trace in the choice.
    EXPECT_TRUE(choice.FileName.isEmpty());
    EXPECT_TRUE(choice.TargetFileName.isEmpty());
}

TEST(SaveAsDialog, ReplacingIsAskedAboutTheFileWritten) {
    struct Case {
        const char* existing; // in the folder before the save
        const char* typed;    // for an FB2 document
        bool asked;           // the question comes up
        QMessageBox::StandardButton answer;
        bool accepted;
    };
    // The question is about the target, not the typed name. For an FB2 document, "out.txt" and
    // "out" both write out.fb2, so an existing out.fb2 is asked about. An existing out.txt is not.
    const Case cases[] = {
        {"out.fb2", "out.txt", true, QMessageBox::No, false},
        {"out.fb2", "out.txt", true, QMessageBox::Yes, true},
        {"out.fb2", "out", true, QMessageBox::Yes, true},
        // out.txt is not what the save writes.
        {"out.txt", "out.txt", false, QMessageBox::No, true},
    };
    for (const Case& c : cases) {
        const std::string where = std::string(c.existing) + " / " + c.typed;
        QTemporaryDir dir;
        Touch(dir.filePath(QString::fromUtf8(c.existing)));
        bool asked = false;
        QString question;
        bool stayedOpen = false;
        WhenShown<TDSaveAsDialog>([&](TDSaveAsDialog& dialog) {
            TypeName(dialog, QString::fromUtf8(c.typed));
            // Queued before accept(), so it runs inside the message box's own event loop, if
            // accept opens one. Answering No keeps the dialog open, Yes lets it close.
            QTimer::singleShot(0, [&] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    asked = true;
                    question = box->text();
                    box->button(c.answer)->click();
                }
            });
            dialog.accept();
            // Whether the dialog is still visible after accept() tells whether the save was
            // refused.
            stayedOpen = dialog.isVisible();
            if (stayedOpen)
                dialog.reject();
        });
        const TDSaveChoice choice =
            TDSaveAsDialog::Choose(dir.filePath(QStringLiteral("Роман.fb2")), ftFB2, feUTF8, dir.path());
        // A question not asked leaves its check queued.
        QCoreApplication::processEvents();
        EXPECT_EQ(asked, c.asked) << where;
        if (c.asked) {
            EXPECT_TRUE(question.contains(QDir::toNativeSeparators(dir.filePath(QStringLiteral("out.fb2")))))
                << where << ": " << question.toStdString();
        }
        EXPECT_EQ(stayedOpen, !c.accepted) << where;
        EXPECT_EQ(choice.Accepted, c.accepted) << where;
        if (c.accepted) {
            EXPECT_EQ(choice.FileName, QDir(dir.path()).filePath(QString::fromUtf8(c.typed))) << where;
        }
    }
}

TEST(SaveAsDialog, FolderNameOpensTheFolder) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("книги")));
    QString shownFolder;
    bool stayedOpen = false;
    WhenShown<TDSaveAsDialog>([&](TDSaveAsDialog& dialog) {
        TypeName(dialog, QStringLiteral("книги"));
        // Accepting with the name of an existing folder opens that folder, and the dialog stays
        // open.
        dialog.accept();
        stayedOpen = dialog.isVisible();
        shownFolder = dialog.directory().absolutePath();
        dialog.reject();
    });
    const TDSaveChoice choice =
        TDSaveAsDialog::Choose(dir.filePath(QStringLiteral("Роман.fb2")), ftFB2, feUTF8, dir.path());
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(shownFolder, QDir(dir.filePath(QStringLiteral("книги"))).absolutePath());
    EXPECT_FALSE(choice.Accepted);
}

// A picture of the dialog for a look at its layout: TARV_SCREENSHOT_DIR=/some/folder.
TEST(SaveAsDialog, Screenshot) {
    const QString shots = qEnvironmentVariable("TARV_SCREENSHOT_DIR");
    if (shots.isEmpty())
        GTEST_SKIP() << "TARV_SCREENSHOT_DIR is not set";
    QTemporaryDir dir;
    Touch(dir.filePath(QStringLiteral("Роман.fb2")));
    Touch(dir.filePath(QStringLiteral("Повесть.fb2")));
    Touch(dir.filePath(QStringLiteral("Заметки.txt")));
    TDSaveAsDialog dialog(dir.filePath(QStringLiteral("Роман.fb2")), ftFB2, feUTF8, dir.path());
    dialog.resize(700, 450);
    dialog.show();
    auto* list = dialog.findChild<QListView*>(QStringLiteral("listView"));
    ASSERT_NE(list, nullptr);
    // The file list fills in after the dialog is shown. Waiting for at least two rows makes sure
    // the touched files appear in the picture.
    EXPECT_TRUE(QTest::qWaitFor([&] { return list->model()->rowCount(list->rootIndex()) >= 2; }));
    QTest::qWait(50);
    ASSERT_TRUE(QDir().mkpath(shots));
    EXPECT_TRUE(dialog.grab().save(QDir(shots).filePath(QStringLiteral("savedialog.png"))));
}
