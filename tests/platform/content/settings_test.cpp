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

const ph::Setting<std::string> testLink("test.link", "https://example.org/a", "a link");
const ph::Setting<int> testCount("test.count", 3, "a count");
const ph::Setting<double> testRate("test.rate", 0.5, "a rate");
const ph::Setting<bool> testFlag("test.flag", true, "a flag");

TEST(Settings, DefaultsHoldUntilAFileSetsAKey) {
    Settings s;
    EXPECT_EQ(testLink.get(s), "https://example.org/a");
    EXPECT_EQ(s.get<int>("test.count"), 3);
    EXPECT_EQ(testRate.get(s), 0.5);
    EXPECT_TRUE(testFlag.get(s));

    std::vector<std::string> errors;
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
        EXPECT_TRUE(s.overrides().empty());
        EXPECT_EQ(testCount.get(s), 3);
    }
    Settings s;
    std::vector<std::string> errors;
    EXPECT_FALSE(s.apply(R"({ "test.count": 5, "test.nope": 1 })", "s.json", errors));
    EXPECT_EQ(testCount.get(s), 3);
}

TEST(Settings, TheContentFolderMayCarryASettingsFile) {
    ph::test::TempDir dir;
    std::ofstream(dir.path() / "build.json") << R"({ "scenes": [] })";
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
        auto content = ph::Content::open(dir.path(), errors);
        std::string file = dir.path().filename().string() + "/settings.json";
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].rfind(file + ":3: unknown setting \"test.cont\"", 0), 0u) << errors[0];
        EXPECT_EQ(testCount.get(content->settings()), 3);
    }
}

}  // namespace
