// Level 3 in the house, played by its plan: from Play to the complete panel a camera
// renders every frame, the stage's own while a cut-scene runs and only the player's
// while it plays (the walking teacher's cameras are the outro's, switched while that
// stage is off), and one stage root is on at a time.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/support/game_run.h"

using namespace ph;
using namespace ph::test;

namespace {

const std::array<const char*, 9> kCameras = {
    "Player/Camera",
    "Levels/Level3/Scene1/Camera",
    "Levels/Level3/Scene2/Teacher/BackAnimCam",
    "Levels/Level3/Scene2/FaceFrontCam",
    "Levels/Level3/Scene2/SideCam",
    "Levels/Level3/Scene4/FaceFrontCam",
    "Levels/Level3/Scene4/SideCam",
    "Levels/Level3/Scene5/Camera",
    "Levels/Level3/LevelFailTeacher/Camera",
};
const std::array<const char*, 5> kStages = {"Scene1", "Scene2", "Scene3", "Scene4", "Scene5"};

// Each watched expression's value at the end of every frame up to `last`, from its lines.
std::map<std::string, std::vector<bool>> byFrame(const GameRun& run, int last) {
    std::map<std::string, std::vector<bool>> out;
    for (const JsonValue& w : run.events("watch")) {
        const JsonValue* v = w.find("value");
        if (!v->isBool()) continue;
        std::vector<bool>& frames = out[w.find("expr")->asString()];
        frames.resize(size_t(last) + 1);
        for (int f = int(w.find("frame")->asNumber()); f <= last; ++f) frames[size_t(f)] = v->asBool();
    }
    return out;
}

}  // namespace

TEST(HouseLevel3, EveryFrameFromPlayToTheEndShowsItsStageOrThePlayer) {
    std::string watches = R"([{"watch": [)";
    for (const char* c : kCameras) watches += std::string(R"("path:)") + c + R"(.visible", )";
    for (const char* s : kStages) watches += std::string(R"("path:Levels/Level3/)") + s + R"(.visible", )";
    watches += R"("path:Canvas/CompletePanel.active"]},)";
    std::string plan = readBytes(std::string(PH_CONTENT_DIR) + "/autoplay/level3.json");
    plan.replace(plan.find('['), 1, watches);
    GameRun run({.script = plan, .store = {{"Level", 3}}, .scene = "GamePlay"});
    ASSERT_TRUE(run.ok()) << run.why();

    int play = -1, end = -1;
    for (const JsonValue& e : run.events("ui"))
        if (play < 0 && e.find("path")->asString() == "Canvas/InstructionPanel/Play") play = int(e.find("frame")->asNumber());
    for (const JsonValue& e : run.events("timescale"))
        if (end < 0 && e.find("value")->asNumber() == 0) end = int(e.find("frame")->asNumber());
    ASSERT_GT(play, 0);
    ASSERT_GT(end, play);
    const auto frames = byFrame(run, end);

    int playing = 0;
    for (int f = play; f <= end; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        std::set<std::string> shown;
        for (const char* c : kCameras)
            if (frames.at(std::string("path:") + c + ".visible")[size_t(f)]) shown.insert(c);
        std::string stage;
        int stages = 0;
        for (const char* s : kStages)
            if (frames.at(std::string("path:Levels/Level3/") + s + ".visible")[size_t(f)]) stage = s, ++stages;
        EXPECT_EQ(stages, 1);
        if (stage == "Scene3") {
            ++playing;
            EXPECT_EQ(shown, std::set<std::string>{"Player/Camera"});
        } else {
            EXPECT_FALSE(shown.empty()) << stage;
            EXPECT_EQ(shown.count("Player/Camera"), 0u) << stage;
            for (const std::string& c : shown) EXPECT_NE(c.find("Level3/" + stage + "/"), std::string::npos) << c;
        }
    }
    EXPECT_GT(playing, 600);  // the player's part, over 10 s of it
    EXPECT_TRUE(frames.at("path:Canvas/CompletePanel.active")[size_t(end)]);
}

// The walking teacher of level 3's play catches a player set in her way in the living
// room: her caught-player teacher on at the catch with its sound, on the "caught" spot,
// and the level failed 3 s and a frame later.
TEST(HouseLevel3, TheWalkingTeacherCatchesAPlayerInHerWay) {
    GameRun run({.script = R"([
        {"frames": 60},
        {"click": "Canvas/InstructionPanel/Play"},
        {"until": "CrosshairGUI.enabled", "equals": true, "timeout": 60},
        {"frames": 30},
        {"teleport": "tag:Player", "to": [-8, 0.42, 24.4]},
        {"until": "path:Canvas/FailPanel.active", "equals": true, "timeout": 40},
        {"expect": "path:Levels/Level3/LevelFailTeacher.position", "equals": [-13.5, -0.5, 28.5], "within": 0.001},
        {"expect": "path:Player.active", "equals": false},
        {"expect": "path:Levels/Level3/Scene3/Teacher.active", "equals": false}
    ])", .store = {{"Level", 3}}, .scene = "GamePlay"});
    ASSERT_TRUE(run.ok()) << run.why();
    std::map<std::string, std::vector<int>> sounds;
    for (const JsonValue& e : run.events("sound"))
        sounds[e.find("clip")->asString()].push_back(int(e.find("frame")->asNumber()));
    ASSERT_EQ(sounds["sounds/Attack"].size(), 1u);
    EXPECT_EQ(sounds["sounds/Fail"], std::vector<int>{sounds["sounds/Attack"][0] + 181});
}
