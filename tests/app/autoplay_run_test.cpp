// The run a player makes, through the real binary: from a fresh store the bot plays
// level A to level B in one run, going on from each complete panel by its Next button,
// each plan's steps starting in the first frame of the level Next reloaded. The trace
// is cut into one part per level (at Next's "unlock" write) and each part checked: the
// store's writes, the briefing's text as typed, the level's complete panel.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/json.h"
#include "platform/store/store.h"
#include "tests/support/instruction_texts.h"
#include "tests/support/run_prankhouse.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using ph::test::Outcome;
using ph::test::readBytes;
using ph::test::runPrankhouse;
using ph::test::TempDir;

constexpr std::string_view kBriefing = "path:Canvas/InstructionPanel/Bar/DlgBar_Text.text";

// One level of the run, read from its part of the trace.
struct LevelPart {
    std::vector<std::string> stores;    // "key=value", in order
    std::vector<std::string> briefing;  // the briefing's text at each change
    int frozen = -1;                    // the frame time stopped (the complete panel)
    int lastStore = -1;                 // the frame of the part's last store write
    bool completeSound = false, failSound = false;
};

std::vector<LevelPart> levelParts(const std::string& trace) {
    std::vector<LevelPart> parts(1);
    for (size_t start = 0; start < trace.size();) {
        size_t end = trace.find('\n', start);
        if (end == std::string::npos) end = trace.size();
        ph::JsonValue v;
        ph::JsonError err;
        if (ph::parseJson(std::string_view(trace).substr(start, end - start), v, err)) {
            const std::string event = v.find("event")->asString();
            const int frame = int(v.find("frame")->asNumber());
            if (event == "store") {
                const std::string key = v.find("key")->asString();
                if (key == "unlock") parts.emplace_back();  // Next's first write
                parts.back().stores.push_back(key + "=" + v.find("value")->dump());
                parts.back().lastStore = frame;
            }
            if (event == "watch" && v.find("expr")->asString() == kBriefing)
                parts.back().briefing.push_back(v.find("value")->asString());
            if (event == "timescale" && v.find("value")->asNumber() == 0 && parts.back().frozen < 0)
                parts.back().frozen = frame;
            if (event == "sound" && v.find("clip")->asString() == "sounds/Complete") parts.back().completeSound = true;
            if (event == "sound" && v.find("clip")->asString() == "sounds/Fail") parts.back().failSound = true;
        }
        start = end + 1;
    }
    return parts;
}

std::vector<std::string> writesOf(const LevelPart& p, const std::string& key) {
    std::vector<std::string> out;
    for (const std::string& s : p.stores)
        if (s.starts_with(key + "=")) out.push_back(s);
    return out;
}

// Plays levels `from` to `to` from a fresh store and checks every level's part.
void expectRunThroughNext(int from, int to) {
    SCOPED_TRACE("levels " + std::to_string(from) + " to " + std::to_string(to));
    TempDir dir{"ph_autoplay_run"};
    const std::string trace = (dir.path() / "run.jsonl").string();
    Outcome o = runPrankhouse({"autoplay", "--from", std::to_string(from), "--to", std::to_string(to), "--headless",
                               "--data-dir", dir.path().string(), "--trace", trace},
                              dir.path());
    ASSERT_EQ(o.code, 0) << o.err;
    const std::vector<LevelPart> parts = levelParts(readBytes(trace));
    ASSERT_EQ(int(parts.size()), to - from + 1);
    for (int level = from; level <= to; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const LevelPart& p = parts[size_t(level - from)];
        const int nexts = level - from;  // Next presses before this level, on a fresh store
        ASSERT_GE(p.stores.size(), 2u);
        if (nexts == 0) {
            EXPECT_EQ(p.stores[0], "Level=" + std::to_string(level));
        } else {
            // Each Next raised "unlock", then "Level", by one.
            EXPECT_EQ(p.stores[0], "unlock=" + std::to_string(nexts));
            EXPECT_EQ(p.stores[1], "Level=" + std::to_string(level));
        }

        // The briefing types the level's instruction letter by letter, from an empty bar.
        const std::string text = ph::test::kInstructionTexts[level];
        std::vector<std::string> typed = p.briefing;
        if (!typed.empty() && typed.front().empty()) typed.erase(typed.begin());
        ASSERT_EQ(typed.size(), text.size());
        for (size_t i = 0; i < typed.size(); ++i) ASSERT_EQ(typed[i], text.substr(0, i + 1)) << "letter " << i;

        // "Gas" back to 0 as the level starts; 1 only once level 11's gas is taken.
        const std::vector<std::string> gas = writesOf(p, "Gas");
        const std::vector<std::string> gasWrites =
            level == 11 ? std::vector<std::string>{"Gas=0", "Gas=1"} : std::vector<std::string>{"Gas=0"};
        EXPECT_EQ(gas, gasWrites);

        // The main door's key and door are level 0's; from there on every write leaves
        // "maindoorunlock" at 2: each completion's, but level 3's, whose cut-scene ends
        // the level itself.
        const std::vector<std::string> door = writesOf(p, "maindoorunlock");
        std::vector<std::string> doorWrites;
        if (level == 0) doorWrites = {"maindoorunlock=1", "maindoorunlock=2", "maindoorunlock=2"};
        else if (level != 3) doorWrites = {"maindoorunlock=2"};
        EXPECT_EQ(door, doorWrites);

        EXPECT_TRUE(p.completeSound);
        EXPECT_FALSE(p.failSound);
        EXPECT_GE(p.frozen, 0);
    }
    // What the run leaves in the saved store: one "unlock" a Next, the last level's
    // number, the main door open (every range here completes a level by the door's write).
    std::vector<std::string> messages;
    std::unique_ptr<ph::Store> saved = ph::openSqliteStore(dir.path() / ph::kStoreFileName, messages);
    ASSERT_TRUE(saved) << testing::PrintToString(messages);
    EXPECT_EQ(saved->getInt("unlock"), to - from);
    EXPECT_EQ(saved->getInt("Level"), to);
    EXPECT_EQ(saved->getInt("maindoorunlock"), 2);
    EXPECT_EQ(saved->getInt("Gas"), to == 11 ? 1 : 0);

    const LevelPart& last = parts.back();
    // The last level's panel: Next is hidden and its key, tried all the same, writes
    // nothing (the run's own expects checked "All levels done" in Next's place).
    if (to == 14) {
        EXPECT_EQ(last.lastStore, last.frozen);
    }
}

TEST(AutoplayRun, TheWholeGameFromLevelZeroToFourteen) { expectRunThroughNext(0, 14); }

TEST(AutoplayRun, ARunFromALaterLevelCountsOnlyItsOwnNexts) {
    // Begun at level 12 on a fresh store: "unlock" rises from 0 with this run's Nexts,
    // and the run ends on the last level's panel as the whole game's does.
    expectRunThroughNext(12, 14);
}

TEST(AutoplayRun, AFailureNamesThePlanAndLineItCameFrom) {
    // Level 1's plan, run after level 0's Next, reads "Level" as level 1's own would:
    // a wrong value fails the run with that plan's file and line.
    TempDir dir{"ph_autoplay_run"};
    const fs::path content = dir.path() / "content";
    fs::copy(PH_CONTENT_DIR, content, fs::copy_options::recursive);
    {
        std::ofstream plan(content / "autoplay" / "level1.json");
        plan << "[\n  {\"frames\": 60},\n  {\"click\": \"Canvas/InstructionPanel/Play\"},\n"
                "  {\"expect\": \"store.Level\", \"equals\": 0}\n]\n";
    }
    Outcome o = runPrankhouse({"autoplay", "--from", "0", "--to", "1", "--headless", "--content", content.string()},
                              dir.path());
    EXPECT_EQ(o.code, 1) << o.err;
    EXPECT_NE(o.err.find("autoplay/level1.json:4: expect store.Level: expected 0, got 1"), std::string::npos) << o.err;
}

}  // namespace
