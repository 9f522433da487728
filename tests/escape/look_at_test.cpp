// The look-at ray of the escape player: what it offers by the layer of what it meets,
// what it remembers for the buttons, and the hint it shows.
#include <gtest/gtest.h>

#include "escape/game_manager.h"
#include "escape/player_handler.h"
#include "escape/ui_manager.h"
#include "tests/escape/escape_fixture.h"

using namespace ph;
using namespace ph::test;

TEST(EscapeFixture, ChecksCleanAndStarts) {
    std::vector<std::string> errors;
    EXPECT_TRUE(escapeContent().check(escapeContent().sceneIndex("GP"), errors)) << joinedLines(errors);
    EscapeRun run(R"({"frames": 2})");
    ASSERT_TRUE(run.ok()) << run.why();
    EXPECT_EQ(run.logLines(), std::vector<std::string>{});
}
