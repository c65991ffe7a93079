/*
 * Checks a recent-files list that keeps the newest name first and holds a set number of names: ten
 * by default, four in the second list.
 */
#include "settings/recentfiles.h"

#include <gtest/gtest.h>

TEST(RecentFiles, TenNamesMostRecentFirstAndARepeatKeepsItsPlace) {
    TDRecentFiles recent;
    for (int i = 1; i <= 10; ++i)
        recent.Add(QStringLiteral("/f%1.txt").arg(i));
    EXPECT_EQ(recent.Items().first(), QStringLiteral("/f10.txt"));
    // Re-adding /f5, which sits at index 5 behind f10 to f6, leaves it there by default.
    recent.Add(QStringLiteral("/f5.txt"));
    EXPECT_EQ(recent.Items().size(), 10);
    EXPECT_EQ(recent.Items()[5], QStringLiteral("/f5.txt"));
    recent.Add(QStringLiteral("/f11.txt"));
    EXPECT_EQ(recent.Items().size(), 10);
    EXPECT_EQ(recent.Items().first(), QStringLiteral("/f11.txt"));
    EXPECT_FALSE(recent.Items().contains(QStringLiteral("/f1.txt")));

    TDRecentFiles word(4, TDRecentFiles::rpMoveToFront);
    // Duplicates and the empty name are dropped, and /e falls past the capacity of four.
    word.SetItems({"/a", "/b", "/a", "", "/c", "/d", "/e"});
    EXPECT_EQ(word.Items(), QStringList({"/a", "/b", "/c", "/d"}));
    word.Add(QStringLiteral("/c"));
    EXPECT_EQ(word.Items(), QStringList({"/c", "/a", "/b", "/d"}));
}
