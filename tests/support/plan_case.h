#pragma once
// One bot plan's expected ending, and the run that checks it through the real binary:
// fresh, then again on a replay over the same saved store, both ending alike.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/plan_ending.h"
#include "tests/support/run_prankhouse.h"
#include "tests/support/temp_dir.h"

namespace ph::test {

struct PlanCase {
    int level;
    int framesToEnd;  // from the last press (or from `from`) to time scale 0
    std::vector<std::string> clips;
    // The saved store's writes, the objects' states and the sounds, each in order.
    std::vector<std::string> stores;
    std::vector<std::string> states;
    std::vector<std::string> sounds;
    std::string from = "";  // a watch line (or "object: clip" line) the count starts from, when not the last press
};

// Which of the plan's watch lines `from` names: a watched expression's first true line,
// or a watched count's last rise.
enum class CountFrom { Shown, Raised };

inline void expectPlanCompletesFreshAndOnAReplay(const PlanCase& c, const char* folder, CountFrom which) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    TempDir dir{folder};
    for (const char* run : {"fresh", "replay"}) {
        SCOPED_TRACE(run);
        const std::string trace = (dir.path() / (std::string(run) + ".jsonl")).string();
        Outcome o = runPrankhouse({"autoplay", "--level", std::to_string(c.level), "--headless", "--data-dir",
                                   dir.path().string(), "--trace", trace},
                                  dir.path());
        ASSERT_EQ(o.code, 0) << o.err;
        const PlanEnding e = planEndingOf(readBytes(trace));
        EXPECT_TRUE(e.completeSound);
        ASSERT_GE(e.lastPress, 0);
        const std::map<std::string, int>& lines = which == CountFrom::Shown ? e.shown : e.raised;
        const int from = c.from.empty()               ? e.lastPress
                         : lines.count(c.from)        ? lines.at(c.from)
                         : e.clipBegun.count(c.from) ? e.clipBegun.at(c.from)
                                                      : -1;
        EXPECT_EQ(e.frozen - from, c.framesToEnd);
        EXPECT_EQ(e.clips, c.clips);
        EXPECT_EQ(e.stores, c.stores);
        EXPECT_EQ(e.states, c.states);
        EXPECT_EQ(e.sounds, c.sounds);
    }
}

}  // namespace ph::test
