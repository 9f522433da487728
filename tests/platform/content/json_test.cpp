// The JSON-with-comments reader behind scene files and scripts.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/content/json.h"

using namespace ph;

namespace {

TEST(Json, ReadsCommentsTrailingCommasAndRemembersLines) {
    JsonValue v;
    JsonError e;
    ASSERT_TRUE(parseJson("// scene\n{\n  \"a\": 1, /* note\n */ \"b\": [true, null,],\n  \"c\": \"x\",\n}", v, e))
        << e.message;
    EXPECT_EQ(v.line, 2);
    EXPECT_EQ(v.find("b")->line, 4);
    EXPECT_EQ(v.find("c")->line, 5);
    EXPECT_EQ(v.dump(), R"({"a":1,"b":[true,null],"c":"x"})");
}

// One object of many keys, a key on each line, the last one repeating an early one.
std::string manyKeys(int n) {
    std::string s = "{\n";
    for (int i = 0; i < n; ++i) s += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ",\n";
    return s + "\"k7\": 0 }";
}

TEST(Json, ErrorsNameTheirLine) {
    struct Case { std::string text; int line; const char* phrase; };
    for (const Case& c : {Case{"{\n\"a\": 1,\n\"a\": 2}", 3, "duplicate key \"a\""}, Case{"[1,\n2\n3]", 3, "expected ','"},
                   Case{"{\"a\": \"open\n\"}", 1, "line break inside a string"}, Case{"/* never closed\n[1]", 1, "unterminated /*"},
                   Case{"[1] [2]", 1, "unexpected text"}, Case{"{\n\n\"a\": tru}", 3, "unexpected character"},
                   Case{"[01x]", 1, "malformed number '01x'"},
                   Case{"[\n01]", 2, "malformed number '01': a number does not start with 0"},
                   Case{"[-01]", 1, "does not start with 0"}, Case{"[1.]", 1, "malformed number '1.': a digit must follow"},
                   Case{"[1.e5]", 1, "a digit must follow the '.'"}, Case{"[1e]", 1, "the exponent has no digits"},
                   Case{"[-]", 1, "malformed number '-'"}, Case{"[1.5.2]", 1, "malformed number '1.5.2'"}, Case{"[1,\n1e999]", 2, "number '1e999' is out of range"},
                   Case{manyKeys(100'000), 100'002, "duplicate key \"k7\""}}) {
        JsonValue v;
        JsonError e;
        std::string shown = c.text.substr(0, 40);
        EXPECT_FALSE(parseJson(c.text, v, e)) << shown;
        EXPECT_EQ(e.line, c.line) << shown;
        EXPECT_NE(e.message.find(c.phrase), std::string::npos) << shown << ": " << e.message;
    }
}

TEST(Json, EscapesAndNumbersKeepTheirMeaning) {
    struct Case { const char* text; const char* dumped; };
    for (Case c : {Case{R"("\u00e9\ud83d\ude00")", "\"\u00e9\U0001F600\""},
                   Case{R"("\ud800x")", "\"\uFFFDx\""},          // a lone high surrogate
                   Case{R"("\udc00\u0041")", "\"\uFFFDA\""},     // a lone low one
                   Case{R"("\ud800\u0041")", "\"\uFFFDA\""},     // high, then no low
                   Case{R"("tab\tquote\"")", R"("tab\tquote\"")"}, Case{"-0.5", "-0.5"}, Case{"2147483647", "2147483647"},
                   Case{"1e3", "1000"}, Case{"-0", "-0"}, Case{"-0.0", "-0"}, Case{"[-0, 0]", "[-0,0]"}}) {
        JsonValue v;
        JsonError e;
        ASSERT_TRUE(parseJson(c.text, v, e)) << c.text << ": " << e.message;
        EXPECT_EQ(v.dump(), c.dumped) << c.text;
        // Read back, a dump gives the same text again.
        JsonValue again;
        ASSERT_TRUE(parseJson(v.dump(), again, e)) << c.dumped << ": " << e.message;
        EXPECT_EQ(again.dump(), c.dumped) << c.text;
    }
    // A float value is written in float precision: 0.1f reads back as 0.1, not 0.100000001.
    EXPECT_EQ(JsonValue::number(0.1f, JsonValue::Precision::Float).dump(), "0.1");
}

// Every decimal reads as the nearest double, as strtod reads it: short ones, long ones,
// ones that round, halfway cases and the sign of zero.
TEST(Json, DecimalsReadAsTheNearestDouble) {
    const char* texts[] = {"0.1",          "0.7071068",        "-12.345",          "123456789012345",
                           "1234567890123456", "0.000000000000001", "9007199254740993", "0.30000000000000004",
                           "1.0000000000000002", "2.5e-3",          "-0.0",             "3.141592653589793",
                           "99999999999999.9", "0.123456789012345", "0.1234567890123456", "17.000000000000001"};
    for (const char* text : texts) {
        JsonValue v;
        JsonError e;
        ASSERT_TRUE(parseJson(text, v, e)) << text << ": " << e.message;
        const double expected = std::strtod(text, nullptr), read = v.asNumber();
        EXPECT_EQ(std::memcmp(&expected, &read, sizeof expected), 0)  // bit for bit: -0 too
            << text << " read as " << v.asNumber() << ", expected " << expected;
    }
    // A generated spread of coordinates with up to seven decimals, as a level file writes them.
    for (int i = 0; i < 20000; ++i) {
        char text[32];
        std::snprintf(text, sizeof text, "%s%d.%0*d", i % 3 ? "" : "-", (i * 7919) % 1000, 1 + i % 7,
                      (i * 104729) % 10000000 % (i % 7 == 6 ? 10000000 : 1000000));
        JsonValue v;
        JsonError e;
        ASSERT_TRUE(parseJson(text, v, e)) << text << ": " << e.message;
        EXPECT_EQ(v.asNumber(), std::strtod(text, nullptr)) << text;
    }
}

}  // namespace
