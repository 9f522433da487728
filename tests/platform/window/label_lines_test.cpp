// A label's lines as the UI lays them out, measured without a window: the breaks fall
// between words at the rectangle's width, '\n' breaks too, and no wrap keeps a long
// text on one line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window/font_files.h"
#include "platform/window/ui_renderer.h"

using namespace ph;

TEST(LabelLines, BreakBetweenWordsAtTheWidthAndAtNewlines) {
    const std::string font = findDefaultFont();
    if (font.empty()) GTEST_SKIP() << "no DejaVu Sans (Debian's " << kDefaultFontPackage << ")";
    FontBake fonts(font);
    std::string error;
    const std::string text = "Cover it with the pan from the top shelf.";
    using Lines = std::vector<std::string>;
    EXPECT_EQ(labelLines(fonts, text, 34, 2000, true, error), Lines{text});
    // About 7 px a letter at 34 px: 300 px holds some 40 letters, not the 41.
    const Lines narrow = labelLines(fonts, text, 34, 300, true, error);
    ASSERT_GE(narrow.size(), 2u);
    EXPECT_EQ(narrow.front().substr(0, 5), "Cover");
    EXPECT_EQ(narrow.back().back(), '.');
    for (const std::string& line : narrow) EXPECT_NE(line.front(), ' ') << "a line starts on the space it broke at";
    EXPECT_EQ(labelLines(fonts, text, 34, 300, false, error), Lines{text});
    EXPECT_EQ(labelLines(fonts, "Find\na key", 34, 2000, true, error), (Lines{"Find", "a key"}));
    EXPECT_TRUE(error.empty()) << error;
}
