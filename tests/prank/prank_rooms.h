#pragma once
// The prank rooms fixture (prank_rooms.json) played headless: one level's root switched
// on by Play, then the test's steps, as a player would take them.
#include <string>
#include <utility>
#include <vector>

#include "platform/content/content.h"
#include "tests/support/game_run.h"

namespace ph::test {

// The shipped content with the rooms scene and a 65 x 65 reticle, "test/Reticle65".
// A variant replaces the text `from` of the file with `to` (a field the player has at
// its wake), as a scene of its own.
inline Content& prankRoomsContent(const std::string& from = {}, const std::string& to = {}) {
    std::string text = readBytes(std::string(PH_TEST_DIR) + "/prank/prank_rooms.json");
    if (!from.empty()) {
        size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) text.replace(at, from.size(), to);
    }
    Content& c = shippedContentWith("PrankRooms" + from + to, text.c_str());
    c.addScene("PrankRooms", text);
    c.addAsset("test/Reticle65", AssetKind::Texture, std::string(PH_TEST_DIR) + "/prank/Reticle65.png");
    return c;
}

inline std::string expect(const std::string& expr, const std::string& value) {
    return R"({"expect": ")" + expr + R"(", "equals": )" + value + "},\n";
}

// Loads the rooms with "Level" set (and more keys), presses Play, lets the look-at start,
// then runs `steps` (script steps, each followed by a comma).
inline GameRun playRooms(int level, const std::string& steps, std::vector<std::pair<std::string, int>> keys = {},
                         Screen screen = {}, Content* content = nullptr) {
    keys.emplace_back("Level", level);
    std::string script = R"([{"click": "Canvas/InstructionPanel/Play"}, {"frames": 1},)" "\n" + steps + R"({"frames": 1}])";
    return GameRun({.script = script, .store = std::move(keys), .scene = "PrankRooms", .source = content ? content : &prankRoomsContent(),
                    .screen = screen});
}

// How many `sound` events played `clip`.
inline int soundsOf(const GameRun& run, const std::string& clip) {
    int n = 0;
    for (auto& e : run.events("sound")) n += e.find("clip")->asString() == clip;
    return n;
}

}  // namespace ph::test
