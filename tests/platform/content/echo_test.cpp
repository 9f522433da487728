// Text from a file as messages echo it: one line, nothing a terminal acts on, cut when long.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/content/echo.h"

namespace {

// Each case gives one input and both results. quoted escapes quotes and backslashes and cuts after
// 200 characters; printableLine escapes control characters and bad bytes but leaves quotes,
// backslashes and the length alone.
TEST(Echo, QuotedEscapesControlsAndCutsLongValues) {
    struct Case {
        std::string in, quoted, line;
    } cases[] = {
        {"Door", "\"Door\"", "Door"},
        {"a\nb\r\tc", "\"a\\nb\\r\\tc\"", "a\\nb\\r\\tc"},
        {"\x1b[2J", "\"\\u001b[2J\"", "\\u001b[2J"},
        {"say \"hi\" \\o/", "\"say \\\"hi\\\" \\\\o/\"", "say \"hi\" \\o/"},
        {"m/s\xc2\xb2 caf\xc3\xa9", "\"m/s\xc2\xb2 caf\xc3\xa9\"", "m/s\xc2\xb2 caf\xc3\xa9"},  // UTF-8 stays
        {"A\x7f" "B\xc2\x85" "C\xe2\x80\xa8" "D", "\"A\\u007fB\\u0085C\\u2028D\"", "A\\u007fB\\u0085C\\u2028D"},
        {"bad \xff\xc3 bytes", "\"bad \\xff\\xc3 bytes\"", "bad \\xff\\xc3 bytes"},
        {std::string(200, 'x'), "\"" + std::string(200, 'x') + "\"", std::string(200, 'x')},
        {std::string(201, 'x'), "\"" + std::string(200, 'x') + "...\" (201 characters)", std::string(201, 'x')},
        // cut at a whole character: 250 two-byte letters keep 200 of them
        {[] { std::string s; for (int i = 0; i < 250; ++i) s += "\xc3\xa9"; return s; }(),
         [] { std::string s = "\""; for (int i = 0; i < 200; ++i) s += "\xc3\xa9"; return s + "...\" (250 characters)"; }(),
         [] { std::string s; for (int i = 0; i < 250; ++i) s += "\xc3\xa9"; return s; }()},
    };
    for (const Case& c : cases) {
        // Only the start of the input labels the case, so the long ones do not flood a failure
        // report.
        SCOPED_TRACE(c.in.substr(0, 40));
        EXPECT_EQ(ph::quoted(c.in), c.quoted);
        EXPECT_EQ(ph::printableLine(c.in), c.line);
    }
    // shortened cuts at the same 200 characters but adds no quotes, and reports the full length.
    EXPECT_EQ(ph::shortened(std::string(300, 'n')), std::string(200, 'n') + "... (300 characters)");
}

// The list is cut in place: of 250 errors, e0 to e199 stay and one closing line counts the other
// 50, making 201 entries.
TEST(Echo, AListPastTwoHundredErrorsEndsInAndNMore) {
    std::vector<std::string> errors;
    for (int i = 0; i < 250; ++i) errors.push_back("e" + std::to_string(i));
    ph::capErrorList(errors);
    ASSERT_EQ(errors.size(), 201u);
    EXPECT_EQ(errors[199], "e199");
    EXPECT_EQ(errors[200], "and 50 more");

    // At exactly 200 nothing is dropped, so no closing line may appear.
    std::vector<std::string> exactly(200, "e");
    ph::capErrorList(exactly);
    EXPECT_EQ(exactly.size(), 200u);
}

}  // namespace
