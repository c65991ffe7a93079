/*
 * Checks through Qt's meta-object system that TDButtonColors publishes exactly the nineteen
 * colours in kColorDefaults with their start values. It also checks that each property writes only
 * its own colour and emits Changed once, that alpha is dropped and an equal value does not signal,
 * and that Assign copies all colours with one signal. The last test checks that TDButtonPainter
 * owns a colour set parented to it, reports that set's changes and the enabled flag through its
 * own Changed, and signals only real changes. Each test builds fresh objects, so no state passes
 * between them.
 */
#include "widgets/tdbuttoncolors.h"
#include "widgets/tdbuttonpainter.h"

#include <QMetaProperty>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// One row of the table that drives every colour test: a property name and its expected start
// value. A new property needs a row here, or the count check in the first test fails.
struct ColorDefault {
    const char* property;
    QRgb rgb;
};

// Every published colour with its value at creation.
const ColorDefault kColorDefaults[] = {
    {"cnBkLeftTop", 0xE9EBED},
    {"cnBkRightTop", 0xE9EBED},
    {"cnBkRightBottom", 0xE9EBED},
    {"cnBkLeftBottom", 0xE9EBED},
    {"FrameNormal", 0xA0BEE6},
    {"FrameHighlight", 0xC8B482},
    {"FramePushed", 0xC89632},
    {"GradientHighlightStart", 0xFFF5CD},
    {"GradientHighlightFinish", 0xFFD773},
    {"GradientNormalStart", 0xC8DCF0},
    {"GradientNormalFinish", 0xCDE1FA},
    {"GradientPushedStart", 0xFFEBA0},
    {"GradientPushedFinish", 0xE69628},
    {"Normal", 0xC0C0C0},
    {"Highlight", 0xFFF5CD},
    {"Pushed", 0xC0C0C0},
    {"TextNormal", 0x000000},
    {"TextHighlight", 0x000000},
    {"TextPushed", 0x000000},
};

} // namespace

TEST(TDButtonColors, PublishesNineteenColoursWithTheirDefaults) {
    TDButtonColors colors;
    const QMetaObject* meta = colors.metaObject();
    // propertyCount minus propertyOffset counts only the properties TDButtonColors declares
    // itself, leaving out QObject's objectName, so the table must list exactly those nineteen.
    EXPECT_EQ(meta->propertyCount() - meta->propertyOffset(), int(std::size(kColorDefaults)));
    for (const ColorDefault& expected : kColorDefaults) {
        SCOPED_TRACE(expected.property);
        const QVariant value = colors.property(expected.property);
        // An invalid QVariant means the name is not a property, and the assert stops the test
        // before the conversion.
        ASSERT_TRUE(value.isValid());
        // QColor::fromRgb(QRgb) ignores the top byte and gives alpha 255, so the expected colours
        // are opaque even though the table holds no alpha.
        EXPECT_EQ(value.value<QColor>(), QColor::fromRgb(expected.rgb));
    }
}

TEST(TDButtonColors, EveryPropertyWritesItsOwnField) {
    for (const ColorDefault& target : kColorDefaults) {
        SCOPED_TRACE(target.property);
        // A fresh object for each target keeps earlier writes out of the comparison.
        TDButtonColors colors;
        QSignalSpy changed(&colors, &TDButtonColors::Changed);
        // setProperty returns false for a name that is not a declared property, because Qt would
        // add a dynamic property instead.
        ASSERT_TRUE(colors.setProperty(target.property, QColor(0x12, 0x34, 0x56)));
        EXPECT_EQ(changed.count(), 1);
        for (const ColorDefault& other : kColorDefaults) {
            // Comparing the const char* pointers works because both loops walk the same table, so
            // equal pointers mean the same row.
            const QColor expected =
                other.property == target.property ? QColor(0x12, 0x34, 0x56) : QColor::fromRgb(other.rgb);
            EXPECT_EQ(colors.property(other.property).value<QColor>(), expected) << other.property;
        }
    }
}

TEST(TDButtonColors, KeepsColoursOpaqueAndSignalsOnlyRealChanges) {
    TDButtonColors colors;
    QSignalSpy changed(&colors, &TDButtonColors::Changed);
    // Alpha 40 is dropped, so the colour read back is opaque.
    colors.SetNormal(QColor(10, 20, 30, 40));
    EXPECT_EQ(colors.Normal(), QColor(10, 20, 30));
    EXPECT_EQ(colors.Normal().alpha(), 255);
    EXPECT_EQ(changed.count(), 1);
    // The same colour without alpha raises no second signal, so the comparison is made after alpha
    // is dropped.
    colors.SetNormal(QColor(10, 20, 30));
    EXPECT_EQ(changed.count(), 1);
}

TEST(TDButtonColors, AssignCopiesEveryColourWithOneSignal) {
    TDButtonColors source;
    // i runs from 1 to 19, so each property gets its own colour inside the 0–255 range, for
    // example row 5 gets (5, 10, 15), and none equals its default.
    int i = 1;
    for (const ColorDefault& entry : kColorDefaults) {
        source.setProperty(entry.property, QColor(i, 2 * i, 3 * i));
        ++i;
    }
    TDButtonColors target;
    QSignalSpy changed(&target, &TDButtonColors::Changed);
    target.Assign(source);
    // All nineteen copies give one Changed, not one per colour.
    EXPECT_EQ(changed.count(), 1);
    for (const ColorDefault& entry : kColorDefaults)
        EXPECT_EQ(target.property(entry.property), source.property(entry.property)) << entry.property;
}

TEST(TDButtonPainter, OwnsDefaultColoursIsEnabledAndSignalsChanges) {
    TDButtonPainter painter;
    ASSERT_NE(painter.Colors(), nullptr);
    // The painter is the parent, so the colour set lives and dies with it.
    EXPECT_EQ(painter.Colors()->parent(), &painter);
    EXPECT_TRUE(painter.Enabled());
    EXPECT_EQ(painter.Colors()->FrameNormal(), QColor(0xA0, 0xBE, 0xE6));

    QSignalSpy changed(&painter, &TDButtonPainter::Changed);
    painter.Colors()->SetFramePushed(Qt::red);
    EXPECT_EQ(changed.count(), 1);
    painter.SetEnabled(false);
    EXPECT_FALSE(painter.Enabled());
    EXPECT_EQ(changed.count(), 2);
    // Setting the same value again leaves the count at 2.
    painter.SetEnabled(false);
    EXPECT_EQ(changed.count(), 2);

    TDButtonColors other;
    other.SetNormal(Qt::blue);
    painter.SetColors(other);
    EXPECT_EQ(painter.Colors()->Normal(), QColor(Qt::blue));
    EXPECT_EQ(painter.Colors()->FramePushed(), other.FramePushed());
    // Copying a whole colour set raises the painter's count by exactly one.
    EXPECT_EQ(changed.count(), 3);
}
