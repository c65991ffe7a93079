/*
 * Drives the about dialog: its title and tool window type, the name, version and licence texts,
 * the manual link, the ways to close it, and its placement over a parent. A URL handler object
 * stands in for the desktop so clicks on the link are counted instead of opened. A helper runs the
 * dialog modally with a timeout, so a close that fails ends the loop rather than hanging, and
 * TAppVersion swaps the application version for one case and puts it back.
 */
#include "ui/aboutform.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

// Texts in failure messages as text.
static void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Takes the addresses QDesktopServices would hand to the mail program.
class TUrlCatcher : public QObject {
    Q_OBJECT
public:
    // Each URL handed to the handler, in arrival order; the manual test expects exactly one.
    QList<QUrl> Urls;
public Q_SLOTS:
    // Must stay a slot named Open, since setUrlHandler is given the method by that name.
    void Open(const QUrl& url) { Urls << url; }
};

// Restores the application's version when a test changed it.
class TAppVersion {
public:
    // Saves the current version before replacing it, so the destructor can put it back.
    explicit TAppVersion(const QString& version) : fSaved(QCoreApplication::applicationVersion()) {
        QCoreApplication::setApplicationVersion(version);
    }
    // Runs when the object leaves scope, so later cases and tests see the original version.
    ~TAppVersion() { QCoreApplication::setApplicationVersion(fSaved); }

private:
    QString fSaved;
};

// The user action is queued at zero delay so it fires once exec has started its loop; after ten
// seconds the dialog ends with 99, so 99 means the action did not close it. Both timers use about
// as context, so neither fires after it is destroyed.
int RunAbout(TAboutForm& about, const std::function<void()>& user) {
    QTimer::singleShot(0, &about, user);
    QTimer::singleShot(10000, &about, [&] { about.done(99); });
    return about.exec();
}

} // namespace

TEST(TAboutFormTest, ShowsNameAndVersion) {
    const std::vector<std::pair<QString, QString>> cases = {
        {QStringLiteral("2.3.4"), QStringLiteral("2.3.4")},
        {QString(), QStringLiteral(TARV_VERSION)},
    };
    // An empty application version makes the form fall back to TARV_VERSION, fixed at build time.
    for (const auto& [appVersion, shown] : cases) {
        SCOPED_TRACE(appVersion.toStdString());
        // Set before the form is built; the form, declared later, is destroyed before the version
        // is restored.
        TAppVersion version(appVersion);
        TAboutForm about;
        EXPECT_EQ(about.windowTitle(), QStringLiteral("О программе"));
        EXPECT_EQ(about.windowType(), Qt::Tool);
        EXPECT_EQ(about.lbl_AppName->text(), QStringLiteral("tarv"));
        EXPECT_TRUE(about.lbl_AppName->font().bold());
        EXPECT_TRUE(about.lbl_AppVersion->text().contains(shown))
            << about.lbl_AppVersion->text().toStdString();
        EXPECT_EQ(about.lbl_AppDate->text(), QStringLiteral("2026"));
        // The licence of the bundled dictionaries, as shipped beside them.
        const QString licence = about.mem_Licence->toPlainText();
        EXPECT_TRUE(licence.startsWith(QStringLiteral("The MIT License"))) << licence.left(80).toStdString();
        EXPECT_TRUE(licence.contains(QStringLiteral("Denis Seleznev")));
        EXPECT_TRUE(licence.contains(QStringLiteral("OpenCorpora")));
        EXPECT_TRUE(about.lbl_Dictionaries->text().contains(QStringLiteral("eyo-kernel")));
    }
}

// The link opens the manual beside the program; no address is made up. Without a manual the link
// is shown disabled and opens nothing.
TEST(TAboutFormTest, ManualLinkOpensTheManual) {
    TUrlCatcher catcher;
    // File URLs go to catcher.Open from here on, so clicking the link records the URL instead of
    // opening a viewer.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "Open");
    const QString manual = QStringLiteral(TARV_SOURCE_DIR "/data/manual/tarv.html");
    {
        TAboutForm about(manual);
        about.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
        QLabel* link = about.lbl_Manual;
        EXPECT_TRUE(link->isEnabled());
        EXPECT_TRUE(link->font().bold());
        EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
        // At rest the link is navy; after the pointer passes over it and moves on to the OK button
        // it is black.
        EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(0, 0, 128));
        QTest::mouseMove(link);
        QTest::mouseMove(about.btn_Ok);
        EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(Qt::black));
        // The only click expected to reach the catcher.
        QTest::mouseClick(link, Qt::LeftButton);
        // A click elsewhere in the window opens nothing.
        QTest::mouseClick(about.lbl_AppDate, Qt::LeftButton);
    }
    {
        // Braces, because with parentheses this line would declare a function instead of building
        // a form with no manual.
        TAboutForm without{QString()};
        without.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&without));
        EXPECT_FALSE(without.lbl_Manual->isEnabled());
        QTest::mouseClick(without.lbl_Manual, Qt::LeftButton);
    }
    // Removed before the count is checked and before the catcher goes out of scope.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    // Exactly one URL, the local-file form of the manual path from the enabled link's click.
    ASSERT_EQ(catcher.Urls.size(), 1);
    EXPECT_EQ(catcher.Urls.first(), QUrl::fromLocalFile(manual));
}

TEST(TAboutFormTest, ClosesWithTheButtonOrEsc) {
    const std::vector<std::pair<const char*, std::function<void(TAboutForm&)>>> ways = {
        {"button",
         [](TAboutForm& a) {
             QTest::mouseClick(a.btn_Ok, Qt::LeftButton);
         }},
        {"Enter",
         [](TAboutForm& a) {
             QTest::keyClick(&a, Qt::Key_Return);
         }},
        {"Esc",
         [](TAboutForm& a) {
             QTest::keyClick(&a, Qt::Key_Escape);
         }},
    };
    for (const auto& [how, close] : ways) {
        SCOPED_TRACE(how);
        TAboutForm about;
        // A result other than 99 means the action, not the timeout, ended exec; the dialog must
        // also be hidden.
        const int result = RunAbout(about, [&] { close(about); });
        EXPECT_NE(result, 99);
        EXPECT_FALSE(about.isVisible());
    }
}

TEST(TAboutFormTest, CentredOnItsParent) {
    QWidget parent;
    parent.setGeometry(30, 40, 700, 500);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    TAboutForm about(&parent);
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    // Frame centres are compared, and a Manhattan length up to 4 allows for rounding and frame
    // sizes: an offset of (2, −1) gives 3 and passes.
    const QPoint offset = about.frameGeometry().center() - parent.frameGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 4) << offset.x() << "," << offset.y();
}

#include "aboutform_test.moc"
