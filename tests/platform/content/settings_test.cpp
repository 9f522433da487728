// Settings: declared beside their readers, overridden by content/settings.json and
// --settings files, read back through a typed lookup.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/content/content.h"
#include "platform/content/settings.h"
#include "platform/core/world.h"

#include "tests/support/temp_dir.h"

namespace {

using ph::Settings;

// Constructing a Setting is what declares its key: the tests pass Settings no list, yet a
// default-built one knows these names.
const ph::Setting<std::string> testLink("test.link", "https://example.org/a", "a link");
const ph::Setting<int> testCount("test.count", 3, "a count");
const ph::Setting<double> testRate("test.rate", 0.5, "a rate");
const ph::Setting<bool> testFlag("test.flag", true, "a flag");
// The list test's expected messages name the keys under test.list as exactly chance, name, on and
// tries, so a key added or renamed here changes those strings too. Both ends of a two-value range
// are allowed values; a single value, as for tries, sets only the lower limit.
const ph::Setting<double> testChance("test.list.chance", 0.5, "a chance", ph::SettingRange{0, 1});
const ph::Setting<int> testTries("test.list.tries", 1, "at least one", ph::SettingRange{1});
const ph::Setting<std::string> testName("test.list.name", "a", "a name");
const ph::Setting<bool> testOn("test.list.on", false, "a switch");

TEST(Settings, DefaultsHoldUntilAFileSetsAKey) {
    Settings s;
    EXPECT_EQ(testLink.get(s), "https://example.org/a");
    EXPECT_EQ(s.get<int>("test.count"), 3);
    EXPECT_EQ(testRate.get(s), 0.5);
    EXPECT_TRUE(testFlag.get(s));

    std::vector<std::string> errors;
    // Files layer key by key: the second one names only the count, which goes from 7 to 9, while
    // the rate and the flag keep what the first one set. A comment and a trailing comma are
    // accepted in the text.
    ASSERT_TRUE(s.apply(R"({ "test.count": 7, "test.rate": 2, "test.flag": false })", "a.json", errors));
    ASSERT_TRUE(s.apply(R"({ "test.count": 9, /* a later file wins */ })", "b.json", errors));
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(testCount.get(s), 9);
    EXPECT_EQ(testRate.get(s), 2.0);  // a whole number is a number
    EXPECT_FALSE(testFlag.get(s));
    EXPECT_EQ(testLink.get(s), "https://example.org/a");
    EXPECT_EQ(s.read("test.count"), ph::JsonValue::integer(9));
    EXPECT_TRUE(s.read("test.nothing").isNull());
}

TEST(Settings, AFaultyFileNamesEachFaultAndChangesNothing) {
    struct Case {
        const char* text;
        // Beginnings of the expected messages, one for each fault, in file order. The malformed
        // last case pins only the place, s.json:1:, and leaves the rest of the wording open.
        std::vector<std::string> errors;
    } cases[] = {
        {"{\n \"test.lnk\": \"https://x.org\"\n}", {"s.json:2: unknown setting \"test.lnk\" (did you mean \"test.link\"?)"}},
        {"{\n \"test.count\": 2.5,\n \"test.flag\": 1,\n \"test.link\": 4\n}",
         {"s.json:2: setting \"test.count\" takes a whole number, got 2.5",
          "s.json:3: setting \"test.flag\" takes true or false, got 1",
          "s.json:4: setting \"test.link\" takes a string, got 4"}},
        {"{ \"test.rate\": \"fast\" }", {"s.json:1: setting \"test.rate\" takes a number, got \"fast\""}},
        {"[1, 2]", {"s.json:1: a settings file is one object"}},
        {"{ \"test.count\": 2,\n  \"test.count\": 3 }", {"s.json:2: duplicate key"}},
        {"{ \"test.count\": }", {"s.json:1:"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        Settings s;
        std::vector<std::string> errors;
        // A good key beside the faults must not apply either.
        std::string text = c.text;
        EXPECT_FALSE(s.apply(text, "s.json", errors));
        ASSERT_EQ(errors.size(), c.errors.size()) << (errors.empty() ? "" : errors[0]);
        for (size_t i = 0; i < errors.size(); ++i) EXPECT_EQ(errors[i].rfind(c.errors[i], 0), 0u) << errors[i];
        // The value check below would miss a duplicate key whose second value won, since that
        // value, 3, is also the default.
        EXPECT_TRUE(s.overrides().empty());
        EXPECT_EQ(testCount.get(s), 3);
    }
    Settings s;
    std::vector<std::string> errors;
    // The good key comes first here, so a reader that stored values as it went would leave the
    // count at 5 instead of 3.
    EXPECT_FALSE(s.apply(R"({ "test.count": 5, "test.nope": 1 })", "s.json", errors));
    EXPECT_EQ(testCount.get(s), 3);
}

TEST(Settings, ANumberOutsideItsDeclaredLimitsIsAFault) {
    // Limits are inclusive: 0 and 1 pass for the chance, 1.01 and -0.5 do not. The last two rows
    // are whole numbers too large for a 32-bit int; test.count declares no limits, so its type
    // alone refuses 3000000000, which is above 2147483647.
    struct Case {
        const char* text;
        const char* error;  // null: accepted
    } cases[] = {
        {R"({ "test.list.chance": 0 })", nullptr},
        {R"({ "test.list.chance": 1 })", nullptr},
        {R"({ "test.list.chance": 1.01 })", "s.json:1: setting \"test.list.chance\" takes a number from 0 to 1, got 1.01"},
        {R"({ "test.list.chance": -0.5 })", "s.json:1: setting \"test.list.chance\" takes a number from 0 to 1, got -0.5"},
        {R"({ "test.list.tries": 0 })", "s.json:1: setting \"test.list.tries\" takes a whole number >= 1, got 0"},
        {R"({ "test.list.tries": 1e12 })", "s.json:1: setting \"test.list.tries\" takes a whole number >= 1, got 1e+12"},
        {R"({ "test.count": 3000000000 })", "s.json:1: setting \"test.count\" takes a whole number, got 3000000000"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        Settings s;
        std::vector<std::string> errors;
        EXPECT_EQ(s.apply(c.text, "s.json", errors), c.error == nullptr);
        if (c.error) {
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_EQ(errors[0], c.error);
        }
    }
}

TEST(Settings, AListUnderAPrefixSetsItsKeysOrNothing) {
    Settings s;
    std::vector<std::string> errors;
    // Keys are given without the prefix: chance stands for test.list.chance. The message operand
    // is evaluated only when the assertion fails, so errors[0] is not read from an empty vector on
    // success.
    ASSERT_TRUE(s.applyList("chance=0.25,tries=4,name=x=y,on=true,", "test.list", "--test", errors)) << errors[0];
    EXPECT_EQ(testChance.get(s), 0.25);
    EXPECT_EQ(testTries.get(s), 4);
    EXPECT_EQ(testName.get(s), "x=y") << "the value is all after the first =";
    EXPECT_TRUE(testOn.get(s));
    EXPECT_TRUE(s.isSet("test.list.tries"));
    EXPECT_FALSE(s.isSet("test.count"));

    struct Case {
        const char* list;
        // Whole messages, in list order, with the short key and the value quoted as the text it
        // came as. In the last row count exists as test.count but not under the prefix, so it is
        // unknown, and the valid tries=2 before it is dropped too.
        std::vector<std::string> errors;
    } cases[] = {
        {"chanse=1", {"--test: unknown key \"chanse\" (did you mean \"chance\"?) (keys: chance, name, on, tries)"}},
        {"chance=2,tries=0.5",
         {"--test: chance takes a number from 0 to 1, got \"2\"", "--test: tries takes a whole number >= 1, got \"0.5\""}},
        {"on=yes", {"--test: on takes true or false, got \"yes\""}},
        {"chance=nan", {"--test: chance takes a number from 0 to 1, got \"nan\""}},
        {"=1", {"--test: \"=1\" is not KEY=VALUE (keys: chance, name, on, tries)"}},
        {"tries=2,count=3", {"--test: unknown key \"count\" (keys: chance, name, on, tries)"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.list);
        Settings t;
        std::vector<std::string> errs;
        EXPECT_FALSE(t.applyList(c.list, "test.list", "--test", errs));
        EXPECT_EQ(errs, c.errors);
        EXPECT_TRUE(t.overrides().empty()) << "a list with a fault sets nothing";
    }
}

TEST(Settings, TheContentFolderMayCarryASettingsFile) {
    ph::test::TempDir dir;
    std::filesystem::create_directories(dir.path() / "scenes");
    // The temporary stream closes at the end of the statement, so the text is written out before
    // Content::open reads it.
    std::ofstream(dir.path() / "build.json") << R"({ "scenes": ["A"] })";
    std::ofstream(dir.path() / "scenes/A.json") << R"({ "objects": [] })";
    {
        std::vector<std::string> errors;
        auto content = ph::Content::open(dir.path(), errors);
        EXPECT_TRUE(errors.empty()) << errors[0];
        EXPECT_EQ(testCount.get(content->settings()), 3);  // no file: the defaults
    }
    std::ofstream(dir.path() / "settings.json") << "{\n  \"test.count\": 12\n}\n";
    {
        std::vector<std::string> errors;
        auto content = ph::Content::open(dir.path(), errors);
        EXPECT_TRUE(errors.empty()) << errors[0];
        EXPECT_EQ(testCount.get(content->settings()), 12);
        ph::World world;
        world.settings() = content->settings();
        EXPECT_EQ(testCount.in(world), 12);
    }
    std::ofstream(dir.path() / "settings.json", std::ios::trunc) << "{\n  \"test.count\": 12,\n  \"test.cont\": 1\n}\n";
    {
        std::vector<std::string> errors;
        // A faulty settings file does not keep the content from opening: it is still dereferenced
        // below, and the count reads as the default 3, not the 12 that stands beside the unknown
        // key.
        auto content = ph::Content::open(dir.path(), errors);
        // Messages name the file by the content folder's own name, not by its full path.
        std::string file = dir.path().filename().string() + "/settings.json";
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].rfind(file + ":3: unknown setting \"test.cont\"", 0), 0u) << errors[0];
        EXPECT_EQ(testCount.get(content->settings()), 3);
    }
}

}  // namespace
