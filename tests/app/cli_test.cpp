// The real `prankhouse` binary, run as a child process (no shell) on fixture content
// under tests/app/fixtures and on the shipped content.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/content/json.h"
#include "platform/store/store.h"

#include "tests/support/run_prankhouse.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using ph::test::Outcome;
using ph::test::readBytes;
using ph::test::runPrankhouse;
using ph::test::TempDir;

// PH_TEST_DIR is a string macro that must come from the build. The error cases below look for the
// tail of a path, such as "bad_plans/autoplay/level0.json:4:", so they don't depend on the folder
// the tests are built from.
const std::string kFixtures = std::string(PH_TEST_DIR) + "/app/fixtures";
// This string is built from kFixtures at start-up. Constants of one source file are initialised in
// the order they are written, so this line must stay below kFixtures, or it would read a string
// that isn't constructed yet.
const std::string kFixtureContent = kFixtures + "/content";


// Puts the arguments shared by most windowless runs in front of the caller's own:
// headless({"--frob"}) gives --headless, --content with the fixture folder, --memory-store, then
// --frob. Cases that need other content, a store on disk, the window or a subcommand spell out
// their whole list instead, so this helper isn't the place to add an option for them.
std::vector<std::string> headless(std::vector<std::string> more) {
    std::vector<std::string> args{"--headless", "--content", kFixtureContent, "--memory-store"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// Splits a trace into one JSON value per line, in the order written. Empty text gives an empty
// vector, so a caller that reads the first element must check for that itself.
std::vector<ph::JsonValue> traceLines(const std::string& text) {
    std::vector<ph::JsonValue> out;
    // The loop ends once start reaches the end of the text, so the newline that closes the last
    // line adds no empty entry: for a text of 10 characters ending in a newline, end is 9 and
    // start becomes 10. An empty line in the middle is still handed to the parser.
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        // A last line without a newline runs to the end of the text, and start then lands one past
        // it, which also ends the loop.
        if (end == std::string::npos) end = text.size();
        ph::JsonValue v;
        ph::JsonError e;
        // This has to be an EXPECT: an ASSERT returns without a value, which a function returning
        // a vector can't do. A line that fails to parse is reported here, and its value is still
        // pushed, so the results stay in step with the lines.
        EXPECT_TRUE(ph::parseJson(std::string_view(text).substr(start, end - start), v, e))
            << "line: " << text.substr(start, end - start) << ": " << e.message;
        out.push_back(v);
        start = end + 1;
    }
    return out;
}

// Pins the exit code of each way a run can end: 0 for success, 1 for a failed expect or for faults
// found by check, 2 for refused options, settings or a trace that can't be written, 3 for a script
// or plan that can't be used, 4 for content a run can't use. The same fault can give two codes:
// the build list without scenes is 1 under check and 4 under a run.
TEST(Cli, ExitCodesSayHowARunEnded) {
    // The expected text is only a part of stderr, so a case may quote the middle of a message. A
    // null err leaves stderr unchecked, which the cases ending in 0 use.
    struct Case {
        const char* what;
        std::vector<std::string> args;
        int code;
        const char* err;  // a part of stderr, or null
    } cases[] = {
        {"autoplay past the last level", {"autoplay", "--level", "15", "--headless"}, 2,
         "--level takes a prank level from 0 to 14, got \"15\""},
        {"autoplay of no number", {"autoplay", "--level", "x", "--headless"}, 2,
         "--level takes a prank level from 0 to 14, got \"x\""},
        {"autoplay without a level", {"autoplay", "--headless"}, 2, "autoplay needs --level N"},
        {"a run that goes down", {"autoplay", "--from", "5", "--to", "2", "--headless"}, 2,
         "--from 5 is past --to 2: a run goes up from level A to level B, 0 <= A <= B <= 14"},
        {"a run past the last level", {"autoplay", "--from", "0", "--to", "15", "--headless"}, 2,
         "--to takes a prank level from 0 to 14, got \"15\""},
        {"a run from below the first level", {"autoplay", "--from", "-1", "--headless"}, 2,
         "--from takes a prank level from 0 to 14, got \"-1\""},
        {"a level and a run", {"autoplay", "--level", "3", "--to", "5", "--headless"}, 2,
         "give --level N, or a run --from A --to B, not both"},
        {"autoplay with a script of its own", {"autoplay", "--level", "0", "--script", "x.json"}, 2,
         "--script is the plan's"},
        {"a plan's misspelt step",
         {"autoplay", "--level", "0", "--headless", "--content", kFixtures + "/bad_plans"}, 3,
         "bad_plans/autoplay/level0.json:4: unknown step \"frmaes\""},
        {"a plan's step no player can take",
         {"autoplay", "--level", "1", "--headless", "--content", kFixtures + "/bad_plans"}, 3,
         "bad_plans/autoplay/level1.json:4: \"teleport\" is no step a player can take"},
        {"a level without a plan",
         {"autoplay", "--level", "2", "--headless", "--content", kFixtures + "/bad_plans"}, 3,
         "cannot read the plan"},
        // a run reads and checks every plan before it starts, and names each fault
        {"a run's first plan", {"autoplay", "--from", "0", "--to", "2", "--headless", "--content", kFixtures + "/bad_plans"},
         3, "bad_plans/autoplay/level0.json:4: unknown step \"frmaes\""},
        {"a run's later plan", {"autoplay", "--from", "0", "--to", "2", "--headless", "--content", kFixtures + "/bad_plans"},
         3, "bad_plans/autoplay/level1.json:4: \"teleport\" is no step a player can take"},
        {"a run's missing plan", {"autoplay", "--from", "0", "--to", "2", "--headless", "--content", kFixtures + "/bad_plans"},
         3, "bad_plans/autoplay/level2.json: cannot read the plan"},
        {"an unknown command", {"play"}, 2, "unknown command \"play\""},
        {"an unknown option of the window", {"--play"}, 2, "unknown option \"--play\""},
        {"--screen is headless only", {"--screen", "800x600"}, 2, "--screen is for --headless"},
        {"--screenshot needs the window", headless({"--screenshot", "x.png", "--frames", "1"}), 2,
         "--screenshot needs the window"},
        {"--fullscreen needs the window", headless({"--fullscreen"}), 2, "--fullscreen needs the window"},
        {"--no-shadows needs the window", headless({"--no-shadows"}), 2, "--no-shadows needs the window"},
        {"an unknown option", headless({"--frob"}), 2, "unknown option \"--frob\""},
        {"two run lengths", headless({"--frames", "2", "--seconds", "1"}), 2, "not both"},
        {"more seconds than frames can count", headless({"--seconds", "1.6e17"}), 2, "--seconds: 1.6e+17 s at 60 fps"},
        {"infinite seconds", headless({"--seconds", "inf"}), 2, "--seconds: inf s at 60 fps"},
        {"a bad --screen", headless({"--screen", "1920by1080"}), 2, "--screen takes WIDTHxHEIGHT"},
        {"a bad --store", headless({"--store", "Level"}), 2, "--store takes KEY=VALUE"},
        {"an unknown scene", headless({"--scene", "Attic"}), 2, "no scene \"Attic\" in the build list"},
        {"a script that passes", headless({"--script", kFixtures + "/ok.json", "--screen", "800x600"}), 0, nullptr},
        {"--store before the first scene", headless({"--store", "Level=5", "--script", kFixtures + "/expect_level.json"}), 0,
         nullptr},
        {"a failed expect", headless({"--script", kFixtures + "/fail_expect.json"}), 1,
         "fail_expect.json:3: expect time.frame: expected 2, got 3"},
        {"a script syntax error", headless({"--script", kFixtures + "/syntax_error.json"}), 3, "syntax_error.json:4:"},
        {"a missing script", headless({"--script", kFixtures + "/no_such_script.json"}), 3, "cannot read the script"},
        {"a broken first scene", headless({"--scene", "Broken"}), 4, "Broken.json:4: Trap: unknown component class"},
        {"a broken scene loaded by the script", headless({"--script", kFixtures + "/load_broken.json"}), 4,
         "NoSuchComponent"},
        {"a settings file", headless({"--settings", kFixtures + "/settings_ok.json"}), 0, nullptr},
        {"an unreadable settings file", headless({"--settings", kFixtures + "/no_such_settings.json"}), 2,
         "cannot read the settings"},
        {"an unknown setting", headless({"--settings", kFixtures + "/settings_unknown.json"}), 2,
         "settings_unknown.json:2: unknown setting \"links.privacyy\" (did you mean \"links.privacy\"?)"},
        {"a setting of the wrong type", headless({"--settings", kFixtures + "/settings_wrong_type.json"}), 2,
         "settings_wrong_type.json:2: setting \"app.id\" takes a string, got 42"},
        {"an --ads list", headless({"--ads", "latency=0,sdk.fill=0.5", "--ads=seed=3"}), 0, nullptr},
        {"an --ads key the stand-ins do not know", headless({"--ads", "latency=0,sdk.fil=1"}), 2,
         "--ads: unknown key \"sdk.fil\" (did you mean \"sdk.fill\"?) (keys: latency, sdk.fill, sdk.interstitial.fill,"},
        {"an --ads fill above 1", headless({"--ads", "service.fill=1.5"}), 2,
         "--ads: service.fill takes a number from 0 to 1, got \"1.5\""},
        {"an --ads latency below 0", headless({"--ads", "latency=-0.5"}), 2, "--ads: latency takes a number >= 0"},
        {"an ads setting out of its range in a settings file", headless({"--settings", kFixtures + "/settings_ads_range.json"}),
         2, "settings_ads_range.json:2: setting \"ads.sdk.rewarded.fill\" takes a number from 0 to 1, got 3"},
        {"no content at all", {"--headless", "--memory-store", "--content", kFixtures + "/no_such_folder"}, 4,
         "/app/fixtures/no_such_folder: the content folder does not exist"},
        {"a texture that does not decode",
         {"--headless", "--memory-store", "--content", std::string(PH_TEST_DIR) + "/platform/ui/fixtures/broken"}, 4,
         "broken/assets/textures/Notes.png: does not decode as a texture: not a PNG or JPEG image"},
        // files that are not what an option needs, or too much of one
        {"a script that is a device", headless({"--script", "/dev/zero"}), 3,
         "cannot read the script /dev/zero: it is not a regular file"},
        {"settings that are a device", headless({"--settings", "/dev/zero"}), 2,
         "cannot read the settings /dev/zero: it is not a regular file"},
        {"a script that is a folder", headless({"--script", kFixtures}), 3, "/app/fixtures: it is a folder, not a file"},
        {"a content folder that does not exist", {"--headless", "--memory-store", "--content", "/nonexistent/content"}, 4,
         "/nonexistent/content: the content folder does not exist"},
        {"check of a content folder that does not exist", {"check", "--content", "no/such/content"}, 1,
         "no/such/content: the content folder does not exist"},
        {"an empty build list", {"check", "--content", kFixtures + "/no_scenes"}, 1,
         "no_scenes/build.json:1: the build list names no scene; a run starts with the first"},
        {"a run of an empty build list", {"--headless", "--memory-store", "--content", kFixtures + "/no_scenes"}, 4,
         "no_scenes/build.json:1: the build list names no scene"},
        // frame rates whose step is not a number a run can take
        {"a frame rate of 1e-300", headless({"--fps", "1e-300"}), 2, "--fps takes a frame rate from 1 to 1000, got \"1e-300\""},
        {"a denormal frame rate", headless({"--fps", "4.9e-324"}), 2, "--fps takes a frame rate from 1 to 1000"},
        {"a frame rate below 1", headless({"--fps", "0.5"}), 2, "--fps takes a frame rate from 1 to 1000"},
        {"a frame rate of 1", headless({"--fps", "1", "--frames", "2"}), 0, nullptr},
        // empty values name the current folder or nothing: refused
        {"an empty --data-dir", {"--headless", "--content", kFixtureContent, "--data-dir", ""}, 2, "--data-dir needs a folder"},
        {"an empty --script", headless({"--script", ""}), 2, "--script needs a file"},
        {"an empty --settings", headless({"--settings="}), 2, "--settings needs a file"},
        {"an empty --trace", headless({"--trace", ""}), 2, "--trace needs a file or -"},
        {"an empty --content", {"check", "--content", ""}, 2, "--content needs a folder"},
        {"a trace that cannot be written", headless({"--trace", "/dev/full", "--frames", "2"}), 2,
         "the trace /dev/full could not be written: No space left on device"},
        {"check lists a material naming a missing texture",
         {"check", "--content", std::string(PH_TEST_DIR) + "/platform/ui/fixtures/broken"}, 1,
         "Lawn.material.json:3: mainTexture: no texture \"textures/Gras\""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has a TempDir of its own, created inside the loop, so no case works in the
        // folder another one was given.
        TempDir dir{"ph_cli"};
        Outcome o = runPrankhouse(c.args, dir.path());
        // A wrong code prints the child's stderr, which is usually enough to see which check
        // answered instead of the one meant.
        EXPECT_EQ(o.code, c.code) << o.err;
        if (c.err) {
            EXPECT_NE(o.err.find(c.err), std::string::npos) << o.err;
        }
    }
}

TEST(Cli, NoArgumentsOpensTheWindowAndWithoutADisplaySaysSoWithExitFive) {
    TempDir dir{"ph_cli"};
    // Without --headless this run asks for the window, so the result depends on the child finding
    // no display. --memory-store is the only argument, and the content is left to its default.
    Outcome o = runPrankhouse({"--memory-store"}, dir.path());
    EXPECT_EQ(o.code, 5) << o.err;
    EXPECT_NE(o.err.find("no display to open the window on"), std::string::npos) << o.err;
    // The message has to name the option that works without a display, not just report the
    // failure.
    EXPECT_NE(o.err.find("--headless"), std::string::npos) << o.err;
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;  // one message
}

TEST(Cli, CheckPassesOnTheShippedContentAndFailsOnABrokenCopy) {
    TempDir dir{"ph_cli"};
    // With no --content, check reads the shipped content, so a fault in the real game data fails
    // this test as well.
    Outcome ok = runPrankhouse({"check"}, dir.path());
    EXPECT_EQ(ok.code, 0) << ok.err;
    EXPECT_NE(ok.out.find("content OK"), std::string::npos) << ok.out;

    // The first scene of the build list, broken in a copy.
    fs::path copy = dir.path() / "content";
    // The whole folder is copied before anything is broken, so the shipped files stay as they are
    // for the other tests that read them.
    fs::copy(PH_CONTENT_DIR, copy, fs::copy_options::recursive);
    ph::JsonValue build;
    ph::JsonError je;
    // An ASSERT, because the next line follows the parsed value without checking it.
    ASSERT_TRUE(ph::parseJson(readBytes(copy / "build.json"), build, je)) << je.message;
    // The scene's name is taken from the build list instead of being written here, so reordering
    // the list doesn't break the test. The list must hold at least one scene.
    std::string first = build.find("scenes")->items().at(0).asString();
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the child process reads the file. The broken object sits on the second line of the text,
    // which is where the ":2:" expected below comes from.
    std::ofstream(copy / "scenes" / (first + ".json"), std::ios::trunc)
        << "{ \"objects\": [\n  { \"name\": \"Trap\", \"components\": [ { \"type\": \"NoSuchComponent\" } ] } ] }\n";

    Outcome bad = runPrankhouse({"check", "--content", copy.string()}, dir.path());
    EXPECT_EQ(bad.code, 1);
    EXPECT_NE(bad.err.find(first + ".json:2: Trap: unknown component class \"NoSuchComponent\""), std::string::npos)
        << bad.err;
}

TEST(Cli, AFaultyContentSettingsFileFailsTheCheckAndTheRun) {
    TempDir dir{"ph_cli"};
    fs::path copy = dir.path() / "content";
    fs::copy(kFixtureContent, copy, fs::copy_options::recursive);
    std::ofstream(copy / "settings.json") << "{\n  \"links.rateUs\": true\n}\n";
    const char* line = "content/settings.json:2: setting \"links.rateUs\" takes a string, got true";

    Outcome check = runPrankhouse({"check", "--content", copy.string()}, dir.path());
    EXPECT_EQ(check.code, 1);
    EXPECT_NE(check.err.find(line), std::string::npos) << check.err;
    Outcome run = runPrankhouse({"--headless", "--memory-store", "--content", copy.string()}, dir.path());
    // The same message is expected from both commands, but a run that can't start on its content
    // ends with 4, where check ends with 1.
    EXPECT_EQ(run.code, 4);
    EXPECT_NE(run.err.find(line), std::string::npos) << run.err;
}

TEST(Cli, ASoundThatDoesNotDecodeFailsTheCheckAndTheRun) {
    TempDir dir{"ph_cli"};
    fs::path copy = dir.path() / "content";
    fs::copy(kFixtureContent, copy, fs::copy_options::recursive);
    fs::create_directories(copy / "assets" / "sounds");
    // The explicit length of 22 is needed because the bytes contain zeros: without it the string
    // would end after the fifth byte. The count is 4 for RIFF, 4 for its size, 4 for WAVE, 4 for
    // the chunk name, 4 for the chunk size and 2 of data. The chunk declares 2 bytes, far fewer
    // than a WAV format needs.
    std::ofstream(copy / "assets/sounds/Door.wav", std::ios::binary) << std::string("RIFF\x10\0\0\0WAVEfmt \x02\0\0\0xx", 22);
    std::ofstream(copy / "assets/sounds/Theme.ogg", std::ios::binary) << "OggS";
    const char* lines[] = {"content/assets/sounds/Door.wav: does not decode as an audio clip: its format chunk is cut short",
                           "content/assets/sounds/Theme.ogg: does not decode as an audio clip: the game plays WAV files only"};

    Outcome check = runPrankhouse({"check", "--content", copy.string()}, dir.path());
    EXPECT_EQ(check.code, 1);
    // check has to list both broken clips in one go, while the run below is only held to the first
    // of them.
    for (const char* line : lines) EXPECT_NE(check.err.find(line), std::string::npos) << check.err;
    Outcome run = runPrankhouse({"--headless", "--memory-store", "--content", copy.string()}, dir.path());
    EXPECT_EQ(run.code, 4);
    EXPECT_NE(run.err.find(lines[0]), std::string::npos) << run.err;
}

TEST(Cli, HelpListsTheDeclaredSettings) {
    TempDir dir{"ph_cli"};
    Outcome o = runPrankhouse({"--help"}, dir.path());
    EXPECT_EQ(o.code, 0);
    // The two spaces before the key and the one after it make this match a whole entry of the
    // list, so a longer key that merely contains this one doesn't count.
    for (const char* key : {"app.id", "links.privacy", "links.moreGames", "links.rateUs", "links.storeHost",
                            "ads.sdk.interstitialUnitId", "ads.sdk.rewardedUnitId", "ads.latency", "ads.sdk.fill",
                            "ads.service.rewarded.fill", "ads.show.fail", "ads.seed"})
        EXPECT_NE(o.out.find(std::string("  ") + key + " "), std::string::npos) << key << "\n" << o.out;
}

TEST(Cli, HeadlessRunsTheShippedContentWithATraceOnStdout) {
    TempDir dir{"ph_cli"};
    // No --content is given, so the fixture script runs on the shipped scenes. The dash sends the
    // trace to stdout, where traceLines expects nothing but JSON lines.
    Outcome o = runPrankhouse({"--headless", "--memory-store", "--frames", "10", "--script",
                               kFixtures + "/watch_frames.json", "--trace", "-"},
                              dir.path());
    ASSERT_EQ(o.code, 0) << o.err;
    std::vector<int> watched;
    for (auto& line : traceLines(o.out)) {
        ASSERT_TRUE(line.isObject());
        auto& m = line.members();
        // Guards the four indexed reads below. The members are compared by position, so this pins
        // their order in each line as well as their names.
        ASSERT_GE(m.size(), 4u);
        EXPECT_EQ(m[0].first, "frame");
        EXPECT_EQ(m[1].first, "time");
        EXPECT_EQ(m[2].first, "real");
        EXPECT_EQ(m[3].first, "event");
        if (m[3].second.asString() == "watch") {
            // The watched value must equal the frame number on its own line, so a watch that
            // reported the value of the frame before would fail here.
            EXPECT_EQ(line.find("value")->asNumber(), line.find("frame")->asNumber());
            watched.push_back(int(line.find("frame")->asNumber()));
        }
    }
    // Comparing the whole list shows that --frames 10 gives one watch for each of the frames 1 to
    // 10, with none skipped, doubled or out of order.
    EXPECT_EQ(watched, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST(Cli, TheStoreLivesInTheDataDirAndTheTraceInItsFile) {
    TempDir dir{"ph_cli"};
    fs::path data = dir.path() / "data", trace = dir.path() / "run.jsonl";
    // The arguments are written out because headless() would add --memory-store, and this test
    // needs the store on disk.
    Outcome first = runPrankhouse({"--headless", "--content", kFixtureContent, "--data-dir", data.string(), "--store",
                                   "Level=5", "--trace", trace.string()},
                                  dir.path());
    ASSERT_EQ(first.code, 0) << first.err;
    EXPECT_TRUE(fs::exists(data / ph::kStoreFileName));
    auto lines = traceLines(readBytes(trace));
    ASSERT_FALSE(lines.empty());
    // --store is applied before the first scene, so its write of Level must be the very first
    // event of the trace.
    EXPECT_EQ(lines[0].find("event")->asString(), "store");
    EXPECT_EQ(lines[0].find("key")->asString(), "Level");

    // A second run reads what the first one saved.
    Outcome second = runPrankhouse(
        {"--headless", "--content", kFixtureContent, "--data-dir", data.string(), "--script", kFixtures + "/expect_level.json"},
        dir.path());
    // This run has no --store option, so the level its script expects can only come from the file
    // the first run left in the data folder.
    EXPECT_EQ(second.code, 0) << second.err;
}

}  // namespace

// A scene of 250 broken objects, one named with a line break and an escape sequence:
// check lists 200 lines, then how many more, and never prints a control character.
TEST(Cli, CheckEchoesContentEscapedAndCapsItsList) {
    TempDir dir{"ph_cli"};
    fs::path content = dir.path() / "content";
    fs::create_directories(content / "scenes");
    std::ofstream(content / "build.json") << R"({ "scenes": ["Many"] })";
    std::string scene = "{ \"objects\": [\n";
    // In the raw string the line break and the escape character stay JSON escapes, so they don't
    // add a line to the file. The parser turns them into the real characters, and check must
    // escape them again when it prints the name.
    scene += R"(  { "name": "Evil\n\u001b[2J", "components": [ { "type": "NoSuchThing" } ] })";
    // Starts at 1 because the object above is the first of the 250. Each object takes one line,
    // and each gives exactly one error.
    for (int i = 1; i < 250; ++i)
        scene += ",\n  { \"name\": \"O" + std::to_string(i) + "\", \"components\": [ { \"type\": \"NoSuchThing\" } ] }";
    scene += "\n] }\n";
    std::ofstream(content / "scenes" / "Many.json") << scene;

    Outcome o = runPrankhouse({"check", "--content", content.string()}, dir.path());
    EXPECT_EQ(o.code, 1);
    EXPECT_NE(o.err.find("content/scenes/Many.json:2: Evil\\n\\u001b[2J: unknown component class \"NoSuchThing\""),
              std::string::npos)
        << o.err.substr(0, 400);
    EXPECT_EQ(o.err.find('\x1b'), std::string::npos);
    // 250 errors less the 200 listed leaves 50, while the closing sum still counts all of them.
    EXPECT_NE(o.err.find("\nand 50 more\nprankhouse check: 250 content error(s)"), std::string::npos)
        << o.err.substr(o.err.size() > 300 ? o.err.size() - 300 : 0);
    // The exact count also catches a name printed raw: its line break would make 203.
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 202);  // 200 errors, "and 50 more", the sum
}
