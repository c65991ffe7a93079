/*
 * GoogleTest suite for the TDButton widget. It drives the button through Qt properties, synthetic
 * enter and leave events, mouse and key events and a real drop-down QMenu, then checks the
 * Highlighted, Pushed, Downed and DropDownMenuShown state and counts the clicked signal. SendEnter
 * and SendLeave deliver hover events straight to the widget. Window supplies a shown top-level, so
 * screen positions are real. MenuWatcher counts menu openings and runs a callback inside the
 * menu's own event loop before closing it. The menu tests expect a left press to return only after
 * the menu has closed, so whatever runs while it is open must be installed before the press.
 */
#include "widgets/tdbutton.h"

#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Short names for the four paint option flags, used to build expected sets. kNG and kNT are the
// pair the button keeps from being set together.
const TDButtonCustom::PaintOptionSet kNG = TDButtonCustom::poNormalGradient;
const TDButtonCustom::PaintOptionSet kHG = TDButtonCustom::poHighlightGradient;
const TDButtonCustom::PaintOptionSet kPG = TDButtonCustom::poPushedGradient;
const TDButtonCustom::PaintOptionSet kNT = TDButtonCustom::poNormalTransparent;

void SendEnter(QWidget* widget) {
    // Uses a point inside the default 48x20 button. Sending the event directly changes the hover
    // state without moving the real pointer.
    QEnterEvent event(QPointF(5, 5), QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(widget, &event);
}

void SendLeave(QWidget* widget) {
    // A plain Leave event carries no position, so no mapping is needed.
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(widget, &event);
}

// A shown window with one button at (20, 30) inside it.
struct Window {
    // Declared before button so it is built first and can parent the button, which it then owns
    // and deletes.
    QWidget window;
    TDButton* button = new TDButton(&window);

    Window() {
        // Showing the window makes mapToGlobal return real screen coordinates, which the menu
        // placement tests compare against.
        window.setGeometry(100, 100, 300, 200);
        button->move(20, 30);
        window.show();
    }
};

// Counts how often the menu is about to show; once it is open, runs whileOpen inside the menu's own
// event loop and closes the menu.
struct MenuWatcher {
    // Not owned. The caller's menu must outlive the watcher, because the connection uses the menu
    // as its context.
    QMenu* menu;
    int shown = 0;
    // Optional. When empty, the menu is only counted and closed.
    std::function<void()> whileOpen;

    explicit MenuWatcher(QMenu* watched) : menu(watched) {
        QObject::connect(menu, &QMenu::aboutToShow, menu, [this] {
            ++shown;
            // A zero-delay timer fires only once the menu's event loop is running with the popup
            // visible, so close() then ends that loop. Closing directly in aboutToShow would
            // happen before the menu is even shown.
            QTimer::singleShot(0, menu, [this] {
                if (whileOpen)
                    whileOpen();
                menu->close();
            });
        });
    }
};

} // namespace

TEST(TDButton, StartsWithItsDefaults) {
    TDButton button;
    EXPECT_EQ(button.size(), QSize(48, 20));
    EXPECT_EQ(button.sizeHint(), QSize(48, 20));
    EXPECT_TRUE(button.testAttribute(Qt::WA_NoSystemBackground));
    EXPECT_FALSE(button.autoFillBackground());

    EXPECT_EQ(button.text(), QString());
    // -1 is the "none" value for Number and, below, for DropDownMenuShown. That flag reads 1 only
    // while the menu is open.
    EXPECT_EQ(button.Number(), -1);
    EXPECT_TRUE(button.Picture().isNull());
    EXPECT_EQ(button.Alignment(), Qt::AlignHCenter);
    EXPECT_EQ(button.CaptionHIndent(), -1);
    EXPECT_EQ(button.CaptionVIndent(), 0);
    EXPECT_EQ(button.Corners(), TDButtonCustom::cnLeftTop | TDButtonCustom::cnRightTop |
                                    TDButtonCustom::cnRightBottom | TDButtonCustom::cnLeftBottom);
    EXPECT_EQ(button.CornerRoundness(), 4);
    EXPECT_EQ(int(button.Border()), 31);
    EXPECT_EQ(button.PaintOptions(), kHG | kPG | kNT);
    // Each gradient text is four pipe-separated whole numbers, each right-aligned to width 3. For
    // example, 0 becomes "  0" and 4900 stays "4900".
    EXPECT_EQ(button.GradientPositions(), QStringLiteral("  0|4900|5000|10000"));
    EXPECT_EQ(button.GradientIntensities(), QStringLiteral("  0|3000|9000|300"));
    EXPECT_EQ(button.DropDownMenu(), nullptr);
    EXPECT_FALSE(button.DropDownMark());
    EXPECT_EQ(button.DropDownMarkVIndent(), 0);
    EXPECT_EQ(button.DropDownMarkColor(), QColor(0x5A, 0x82, 0xB4));
    EXPECT_EQ(button.DropDownPosition(), TDButtonCustom::mpBottom);
    EXPECT_FALSE(button.Downed());
    EXPECT_FALSE(button.Highlighted());
    EXPECT_FALSE(button.Pushed());
    EXPECT_EQ(button.DropDownMenuShown(), -1);
    EXPECT_EQ(button.ButtonPainter(), nullptr);
    ASSERT_NE(button.Colors(), nullptr);
    // The colour object is a child of the button, so it is destroyed with the button.
    EXPECT_EQ(button.Colors()->parent(), &button);
}

TEST(TDButton, PublishesItsSettingsAsProperties) {
    QMenu menu;
    TDButtonPainter painter;
    // Every entry differs from the default. It must be accepted by setProperty and read back
    // unchanged, which proves both the read and the write side of each property.
    const struct {
        const char* name;
        QVariant value;
    } cases[] = {
        {"text", QStringLiteral("Сорт.")},
        {"Number", 3},
        {"Alignment", QVariant::fromValue(Qt::Alignment(Qt::AlignLeft))},
        {"CaptionHIndent", 7},
        {"CaptionVIndent", -2},
        {"Corners", QVariant::fromValue(TDButtonCustom::CornerSet(TDButtonCustom::cnRightBottom))},
        {"CornerRoundness", 6},
        {"Border", QVariant::fromValue(TDButtonCustom::bbVisible | TDButtonCustom::bbTop)},
        {"ButtonPainter", QVariant::fromValue(&painter)},
        {"PaintOptions", QVariant::fromValue(kPG)},
        {"GradientPositions", QStringLiteral("  0|2000|8000|10000")},
        {"GradientIntensities", QStringLiteral("100|  0| 50|10000")},
        {"DropDownMenu", QVariant::fromValue(&menu)},
        {"DropDownMarkVIndent", 2},
        {"DropDownMarkColor", QColor(Qt::red)},
        {"DropDownPosition", QVariant::fromValue(TDButtonCustom::mpRight)},
        {"Downed", true},
        {"Highlighted", true},
    };
    TDButton button;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // QObject::setProperty returns true only for a declared property. An unknown name would
        // add a dynamic property and return false.
        EXPECT_TRUE(button.setProperty(c.name, c.value));
        EXPECT_EQ(button.property(c.name), c.value);
    }
    // Colors is only read here. The test checks that the property returns the same object as the
    // accessor.
    EXPECT_EQ(button.property("Colors").value<TDButtonColors*>(), button.Colors());
    // Assigning DropDownMenu in the table turned the mark on, so writing false here shows the mark
    // can be written on its own.
    EXPECT_TRUE(button.setProperty("DropDownMark", false));
    EXPECT_EQ(button.property("DropDownMark"), QVariant(false));

    QPixmap picture(4, 3);
    // The pixmap is checked by its size rather than by comparing the values read back.
    EXPECT_TRUE(button.setProperty("Picture", picture));
    EXPECT_EQ(button.Picture().size(), QSize(4, 3));
}

// Only the horizontal part survives. Vertical flags are dropped, and AlignJustify or a value with
// no horizontal flag reads back as AlignHCenter.
TEST(TDButton, AlignmentKeepsOnlyLeftRightOrCentre) {
    const struct {
        Qt::Alignment written;
        Qt::Alignment read;
    } cases[] = {
        {Qt::AlignLeft, Qt::AlignLeft},
        {Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignLeft},
        {Qt::AlignRight | Qt::AlignBottom, Qt::AlignRight},
        {Qt::AlignHCenter, Qt::AlignHCenter},
        {Qt::AlignJustify, Qt::AlignHCenter},
        {Qt::AlignTop, Qt::AlignHCenter},
    };
    for (const auto& c : cases) {
        TDButton button;
        button.SetAlignment(c.written);
        EXPECT_EQ(button.Alignment(), c.read) << int(c.written);
    }
}

// A text is accepted only as exactly four pipe-separated whole numbers. Fewer or more fields, a
// trailing separator (an empty fifth field), an empty field, letters, decimals and the empty
// string all leave the old value. Accepted values are reformatted, so "   1|  2|3|  45" reads back
// as "  1|  2|  3| 45". Numbers wider than three characters, such as -100 or 12345, keep their
// width.
TEST(TDButton, GradientTextsChangeOnlyForFourWholeNumbers) {
    const struct {
        const char* written;
        const char* read; // nullptr: the values stay as they were
    } cases[] = {
        {"  0|2500|7500|10000", "  0|2500|7500|10000"},
        {"0|2500|7500|10000", "  0|2500|7500|10000"},
        {"   1|  2|3|  45", "  1|  2|  3| 45"},
        {"-100|0|0|12345", "-100|  0|  0|12345"},
        {"0|4900|5000", nullptr},
        {"0|1|2|3|4", nullptr},
        {"0|4900|5000|10000|", nullptr},
        {"0|1|x|3", nullptr},
        {"0|1||3", nullptr},
        {"0|1.5|2|3", nullptr},
        {"", nullptr},
    };
    // The same table is run against both gradient properties.
    for (const char* property : {"GradientPositions", "GradientIntensities"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(property) + " = \"" + c.written + "\"");
            TDButton button;
            // The old value is taken from a fresh button, so a rejected write must leave the
            // default text.
            const QString before = button.property(property).toString();
            button.setProperty(property, QString::fromLatin1(c.written));
            EXPECT_EQ(button.property(property).toString(), c.read ? QString::fromLatin1(c.read) : before);
        }
    }
    // The two texts are independent.
    TDButton button;
    button.SetGradientPositions(QStringLiteral("10|20|30|40"));
    EXPECT_EQ(button.GradientIntensities(), QStringLiteral("  0|3000|9000|300"));
}

// Writing both kNG and kNT keeps the one that was not set before. From an empty set, kNG wins.
// Other flags pass through, and any option can still be cleared or set alone.
TEST(TDButton, NormalGradientAndTransparentNormalExcludeEachOther) {
    const struct {
        TDButtonCustom::PaintOptionSet before;
        TDButtonCustom::PaintOptionSet written;
        TDButtonCustom::PaintOptionSet after;
    } cases[] = {
        {kHG | kPG | kNT, kHG | kPG | kNT | kNG, kHG | kPG | kNG},
        {kHG | kPG | kNG, kHG | kPG | kNG | kNT, kHG | kPG | kNT},
        {kNT, kNT | kNG, kNG},
        {kNG, kNG | kNT, kNT},
        {{}, kNG | kNT, kNG},
        {kHG | kPG | kNT, kHG, kHG},
        {kHG | kPG | kNT, {}, {}},
        {kNG, kNG | kPG, kNG | kPG},
    };
    for (const auto& c : cases) {
        TDButton button;
        button.SetPaintOptions(c.before);
        // ASSERT ends the test here, since a wrong starting set would make the second check
        // meaningless.
        ASSERT_EQ(button.PaintOptions(), c.before);
        button.SetPaintOptions(c.written);
        EXPECT_EQ(button.PaintOptions(), c.after) << int(c.before) << " <- " << int(c.written);
    }
}

// Assigning a menu turns the mark on, and clearing the menu turns it off. In between, and
// afterwards, the mark can still be set by hand without touching the menu.
TEST(TDButton, AssigningAMenuShowsTheMarkAndClearingItHidesIt) {
    TDButton button;
    QMenu first;
    button.SetDropDownMenu(&first);
    EXPECT_EQ(button.DropDownMenu(), &first);
    EXPECT_TRUE(button.DropDownMark());

    button.SetDropDownMark(false);
    EXPECT_FALSE(button.DropDownMark());
    EXPECT_EQ(button.DropDownMenu(), &first);

    button.SetDropDownMenu(nullptr);
    EXPECT_EQ(button.DropDownMenu(), nullptr);
    EXPECT_FALSE(button.DropDownMark());
    button.SetDropDownMark(true);
    EXPECT_TRUE(button.DropDownMark());
}

TEST(TDButton, ADestroyedMenuIsForgotten) {
    TDButton button;
    QSignalSpy clicked(&button, &TDButtonCustom::clicked);
    auto* menu = new QMenu;
    button.SetDropDownMenu(menu);
    // The button has to notice the menu's destruction itself. No setter is called between the
    // delete and the checks.
    delete menu;
    EXPECT_EQ(button.DropDownMenu(), nullptr);
    EXPECT_FALSE(button.DropDownMark());
    // Without its menu the button is a plain button again.
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(clicked.count(), 1);
}

// After a replacement, destroying the old menu must not clear the current one or its mark.
TEST(TDButton, AReplacedMenuNoLongerAffectsTheButton) {
    TDButton button;
    auto* old = new QMenu;
    QMenu current;
    button.SetDropDownMenu(old);
    button.SetDropDownMenu(&current);
    delete old;
    EXPECT_EQ(button.DropDownMenu(), &current);
    EXPECT_TRUE(button.DropDownMark());
}

TEST(TDButton, ADestroyedPainterIsForgotten) {
    TDButton button;
    auto* painter = new TDButtonPainter;
    button.SetButtonPainter(painter);
    EXPECT_EQ(button.ButtonPainter(), painter);
    // As with the menu, the painter's destruction alone must clear the stored pointer.
    delete painter;
    EXPECT_EQ(button.ButtonPainter(), nullptr);
}

TEST(TDButtonMouse, EnteringLightsAndLeavingDims) {
    TDButton button;
    SendEnter(&button);
    EXPECT_TRUE(button.Highlighted());
    SendLeave(&button);
    EXPECT_FALSE(button.Highlighted());
}

// The press only pushes the button. clicked comes on release, and a release that has moved to (12,
// 10) but is still inside still counts.
TEST(TDButtonMouse, ALeftClickInsidePushesAndClicks) {
    TDButton button;
    QSignalSpy clicked(&button, &TDButtonCustom::clicked);
    SendEnter(&button);
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(button.Pushed());
    EXPECT_TRUE(button.Highlighted());
    EXPECT_EQ(clicked.count(), 0);
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(12, 10));
    EXPECT_FALSE(button.Pushed());
    EXPECT_TRUE(button.Highlighted());
    EXPECT_EQ(clicked.count(), 1);
}

// For the default 48x20 button, the corner pixels (0..47, 0..19) are inside and one pixel past
// each edge is outside. There is no SendEnter here, so an inside release must also light the
// button.
TEST(TDButtonMouse, EveryPixelOfTheButtonCountsAsInside) {
    const QPoint inside[] = {{0, 0}, {47, 0}, {0, 19}, {47, 19}};
    const QPoint outside[] = {{-1, 5}, {48, 5}, {5, -1}, {5, 20}};
    for (const QPoint& point : inside) {
        TDButton button;
        QSignalSpy clicked(&button, &TDButtonCustom::clicked);
        QTest::mousePress(&button, Qt::LeftButton, {}, point);
        QTest::mouseRelease(&button, Qt::LeftButton, {}, point);
        EXPECT_EQ(clicked.count(), 1) << point.x() << "," << point.y();
        EXPECT_TRUE(button.Highlighted());
    }
    for (const QPoint& point : outside) {
        TDButton button;
        QSignalSpy clicked(&button, &TDButtonCustom::clicked);
        // Press inside, then release outside: no click, and the button ends neither pushed nor
        // lit.
        QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseRelease(&button, Qt::LeftButton, {}, point);
        EXPECT_EQ(clicked.count(), 0) << point.x() << "," << point.y();
        EXPECT_FALSE(button.Highlighted());
        EXPECT_FALSE(button.Pushed());
    }
}

TEST(TDButtonMouse, DraggingOutAndBackFollowsThePointer) {
    TDButton button;
    QSignalSpy clicked(&button, &TDButtonCustom::clicked);
    SendEnter(&button);
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(10, 10));
    // A move with no button changing but the left button held. It is sent directly, so it reaches
    // the button whether or not mouse tracking is on.
    QMouseEvent out(QEvent::MouseMove, QPointF(60, 10), button.mapToGlobal(QPointF(60, 10)), Qt::NoButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&button, &out);
    // Dragging out keeps the button pushed but dims it. Dragging back relights it, so the release
    // inside still clicks.
    EXPECT_TRUE(button.Pushed());
    EXPECT_FALSE(button.Highlighted());
    QMouseEvent back(QEvent::MouseMove, QPointF(20, 10), button.mapToGlobal(QPointF(20, 10)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&button, &back);
    EXPECT_TRUE(button.Highlighted());
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(clicked.count(), 1);
}

// A right press pushes the button and a right release unpushes it, but only the left button
// clicks.
TEST(TDButtonMouse, ARightClickPushesButDoesNotClick) {
    TDButton button;
    QSignalSpy clicked(&button, &TDButtonCustom::clicked);
    QTest::mousePress(&button, Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_TRUE(button.Pushed());
    QTest::mouseRelease(&button, Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_FALSE(button.Pushed());
    EXPECT_EQ(clicked.count(), 0);
}

TEST(TDButtonMouse, ADoubleClickCountsAsASecondClick) {
    TDButton button;
    QSignalSpy clicked(&button, &TDButtonCustom::clicked);
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(10, 10));
    // The double-click event acts as a second press: it pushes the button, and its release gives a
    // second click. The total is two, not three.
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, QPointF(10, 10), button.mapToGlobal(QPointF(10, 10)),
                            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&button, &doubleClick);
    EXPECT_TRUE(button.Pushed());
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(clicked.count(), 2);
}

// While disabled, the button ignores enter, press and release: no light, no push, no menu and no
// click.
TEST(TDButtonMouse, ADisabledButtonIgnoresTheMouse) {
    TDButton button;
    QMenu menu;
    MenuWatcher watcher(&menu);
    button.SetDropDownMenu(&menu);
    QSignalSpy clicked(&button, &TDButtonCustom::clicked);
    button.setEnabled(false);
    SendEnter(&button);
    EXPECT_FALSE(button.Highlighted());
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(button.Pushed());
    EXPECT_EQ(watcher.shown, 0);
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(clicked.count(), 0);
}

TEST(TDButtonMouse, DisablingALitPushedButtonSettlesIt) {
    TDButton button;
    SendEnter(&button);
    // A right press is used so no click happens before disabling. Disabling must then clear both
    // Pushed and Highlighted.
    QTest::mousePress(&button, Qt::RightButton, {}, QPoint(10, 10));
    button.setEnabled(false);
    EXPECT_FALSE(button.Pushed());
    EXPECT_FALSE(button.Highlighted());
}

TEST(TDButtonMouse, DownedStaysThroughClicks) {
    TDButton button;
    QSignalSpy clicked(&button, &TDButtonCustom::clicked);
    // Downed is separate from the press state: a full click leaves it set, and only SetDowned
    // changes it.
    button.SetDowned(true);
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_TRUE(button.Downed());
    button.SetDowned(false);
    EXPECT_FALSE(button.Downed());
}

TEST(TDButtonMenu, DropDownPointLiesBesideTheButton) {
    QMenu menu;
    menu.addAction(QStringLiteral("по алфавиту"));
    menu.addAction(QStringLiteral("по частоте"));
    TDButton button;
    // For a 70x22 button the points are in button coordinates: bottom puts the menu at (0, 22 +
    // 1), right at (70 + 1, 0), and top one pixel above the menu's hinted height.
    button.resize(70, 22);
    button.SetDropDownMenu(&menu);
    const struct {
        TDButtonCustom::MenuPosition position;
        QPoint point;
    } cases[] = {
        {TDButtonCustom::mpBottom, QPoint(0, 23)},
        {TDButtonCustom::mpRight, QPoint(71, 0)},
        {TDButtonCustom::mpTop, QPoint(0, -menu.sizeHint().height() - 1)},
    };
    for (const auto& c : cases) {
        button.SetDropDownPosition(c.position);
        EXPECT_EQ(button.DropDownPoint(), c.point) << int(c.position);
    }
}

TEST(TDButtonMenu, ALeftPressOpensTheMenuBesideTheButton) {
    for (TDButtonCustom::MenuPosition position : {TDButtonCustom::mpBottom, TDButtonCustom::mpRight}) {
        SCOPED_TRACE(int(position));
        // A shown window gives real screen positions for the menu. Each position builds a fresh
        // window and menu.
        Window w;
        QMenu menu;
        menu.addAction(QStringLiteral("по алфавиту"));
        w.button->SetDropDownMenu(&menu);
        w.button->SetDropDownPosition(position);
        QSignalSpy clicked(w.button, &TDButtonCustom::clicked);
        MenuWatcher watcher(&menu);
        int shownState = 0;
        bool pushedWhileOpen = false;
        QPoint menuAt;
        // Runs while the menu is open: it records the open flag, the pushed state and where the
        // menu actually appeared.
        watcher.whileOpen = [&] {
            shownState = w.button->DropDownMenuShown();
            pushedWhileOpen = w.button->Pushed();
            menuAt = menu.pos();
        };
        QTest::mousePress(w.button, Qt::LeftButton, {}, QPoint(10, 10));
        EXPECT_EQ(watcher.shown, 1);
        EXPECT_EQ(shownState, 1);
        EXPECT_TRUE(pushedWhileOpen);
        EXPECT_EQ(menuAt, w.button->mapToGlobal(w.button->DropDownPoint()));
        // By the time the press returns, the menu has closed, so the open flag is back to -1 and
        // the button is no longer pushed. The later release must not click.
        EXPECT_EQ(w.button->DropDownMenuShown(), -1);
        EXPECT_FALSE(w.button->Pushed());
        QTest::mouseRelease(w.button, Qt::LeftButton, {}, QPoint(10, 10));
        EXPECT_EQ(clicked.count(), 0);
    }
}

TEST(TDButtonMenu, AfterTheMenuTheButtonIsLitOnlyUnderTheCursor) {
    for (bool cursorInside : {true, false}) {
        SCOPED_TRACE(cursorInside);
        Window w;
        QMenu menu;
        menu.addAction(QStringLiteral("по алфавиту"));
        w.button->SetDropDownMenu(&menu);
        MenuWatcher watcher(&menu);
        // (24, 10) is the middle of the 48x20 button. The outside case moves the real cursor 100
        // pixels lower, well below the button.
        const QPoint center = w.button->mapToGlobal(QPoint(24, 10));
        watcher.whileOpen = [&] {
            // The real cursor is moved while the menu is open. Afterwards the button must be lit
            // only if the cursor is over it.
            QCursor::setPos(cursorInside ? center : center + QPoint(0, 100));
        };
        SendEnter(w.button);
        QTest::mousePress(w.button, Qt::LeftButton, {}, QPoint(24, 10));
        ASSERT_EQ(watcher.shown, 1);
        EXPECT_EQ(w.button->Highlighted(), cursorInside);
    }
}

TEST(TDButtonMenu, LeavingWhileTheMenuIsOpenKeepsTheButtonLit) {
    Window w;
    QMenu menu;
    menu.addAction(QStringLiteral("по алфавиту"));
    w.button->SetDropDownMenu(&menu);
    MenuWatcher watcher(&menu);
    bool litAfterLeave = false;
    bool openedTwice = false;
    // Runs inside the open menu. A Leave must not dim the button, and a nested press must not show
    // the menu again.
    watcher.whileOpen = [&] {
        SendLeave(w.button);
        litAfterLeave = w.button->Highlighted();
        // A press while the menu is open does not open it a second time.
        QTest::mousePress(w.button, Qt::LeftButton, {}, QPoint(10, 10));
        openedTwice = watcher.shown > 1;
    };
    SendEnter(w.button);
    QTest::mousePress(w.button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(litAfterLeave);
    EXPECT_FALSE(openedTwice);
    EXPECT_EQ(watcher.shown, 1);
}

TEST(TDButtonMenu, ARightPressPushesButOpensNoMenu) {
    TDButton button;
    QMenu menu;
    button.SetDropDownMenu(&menu);
    MenuWatcher watcher(&menu);
    // A right press on a button with a menu only pushes and releases it, like on a plain button.
    QTest::mousePress(&button, Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_TRUE(button.Pushed());
    EXPECT_EQ(watcher.shown, 0);
    QTest::mouseRelease(&button, Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_FALSE(button.Pushed());
    EXPECT_EQ(watcher.shown, 0);
}

TEST(TDButtonMenu, AnActionOfTheMenuRunsAndTheButtonSettles) {
    Window w;
    QMenu menu;
    QAction* action = menu.addAction(QStringLiteral("по алфавиту"));
    QSignalSpy triggered(action, &QAction::triggered);
    w.button->SetDropDownMenu(&menu);
    // MenuWatcher is not used because the action must be triggered before the close. The same
    // zero-delay timer waits for the menu's loop.
    QObject::connect(&menu, &QMenu::aboutToShow, &menu, [&] {
        QTimer::singleShot(0, &menu, [&] {
            action->trigger();
            menu.close();
        });
    });
    QTest::mousePress(w.button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(triggered.count(), 1);
    // After the action has run and the menu has closed, the button is neither pushed nor marked as
    // showing its menu.
    EXPECT_FALSE(w.button->Pushed());
    EXPECT_EQ(w.button->DropDownMenuShown(), -1);
}

TEST(TDButtonMenu, AButtonDestroyedByItsMenuIsLeftAlone) {
    QWidget window;
    window.setGeometry(100, 100, 300, 200);
    // QPointer becomes null when the button is deleted, so the final check reads no freed memory.
    QPointer<TDButton> button = new TDButton(&window);
    window.show();
    QMenu menu;
    QAction* action = menu.addAction(QStringLiteral("закрыть"));
    button->SetDropDownMenu(&menu);
    // The action deletes the button from inside the menu's event loop.
    QObject::connect(action, &QAction::triggered, &window, [&] { delete button; });
    QObject::connect(&menu, &QMenu::aboutToShow, &menu, [&] {
        QTimer::singleShot(0, &menu, [&] {
            action->trigger();
            menu.close();
        });
    });
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), button->mapToGlobal(QPointF(10, 10)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // The press opens the menu, the action deletes the button inside the menu's loop, and the
    // button must not touch itself once the menu returns.
    QApplication::sendEvent(button, &press);
    EXPECT_TRUE(button.isNull());
}

// A button given a keyboard focus policy (it takes no focus by default) works from the keyboard: Space,
// Enter and Return click it, or open its menu; other keys, and a disabled button, do nothing.
TEST(TDButtonKeyboard, SpaceAndEnterClickOrOpenTheMenu) {
    Window w;
    // The default policy is NoFocus, so keyboard use needs an explicit focus policy, as set next.
    EXPECT_EQ(w.button->focusPolicy(), Qt::NoFocus);
    w.button->setFocusPolicy(Qt::TabFocus);
    QSignalSpy clicked(w.button, &TDButton::clicked);
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter, Qt::Key_A})
        QTest::keyClick(w.button, key);
    EXPECT_EQ(clicked.count(), 3);
    QMenu menu;
    menu.addAction(QStringLiteral("слову"));
    w.button->SetDropDownMenu(&menu);
    MenuWatcher watcher(&menu);
    QTest::keyClick(w.button, Qt::Key_Space);
    EXPECT_EQ(watcher.shown, 1);
    EXPECT_EQ(clicked.count(), 3); // a button with a menu opens it instead of clicking
    w.button->setEnabled(false);
    QTest::keyClick(w.button, Qt::Key_Space);
    // A disabled button ignores Space, so the menu count stays at one.
    EXPECT_EQ(watcher.shown, 1);
}
