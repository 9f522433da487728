// The look-at on the rooms fixture, played as a player: aim, look for three frames,
// read the flags, the reticle, the hint boxes and the pop-up sounds.
#include <gtest/gtest.h>

#include "platform/ui/ui.h"
#include "prank/crosshair_gui.h"
#include "tests/prank/prank_rooms.h"

using namespace ph;
using namespace ph::test;

namespace {

std::string on(const std::string& path) { return R"({"set": "path:)" + path + R"(.active", "value": true},)" "\n"; }
// Level 3 starts with the player off (its intro brings it in): switch it on by hand.
const std::string kLevel3Player = on("Player") + on("Canvas/PlayerControls") +
                                  R"({"set": "CrosshairGUI.enabled", "value": true}, {"frames": 1},)" "\n";
const std::string kLookAway = R"({"aim": "path:Sky"},)" "\n";

struct LookCase {
    int row;
    int level;
    std::string target;  // aimed at
    std::string before;  // steps first (a target made active, a key set)
    std::vector<std::pair<std::string, int>> keys;
    const char* flag;    // raised; null: none
    bool use;            // the use reticle on
    const char* hint;    // the hint box shown; null: none
    int pops;            // sounds/PopUp over the three frames
};

}  // namespace

// One case per row (the main door's three are below), three frames of the look each.
TEST(LookAt, EveryRowRaisesItsFlagOrShowsItsHint) {
    const std::string storeGas1 = R"({"store": {"Gas": 1}},)" "\n", storeGas2 = R"({"store": {"Gas": 2}},)" "\n";
    const LookCase cases[] = {
        {1, 0, "tag:key", "", {}, "PickKey", true, nullptr, 0},
        {5, 0, "tag:door", "", {}, "InnerDoorAnim", true, nullptr, 0},
        {6, 0, "tag:tercdoor", "", {}, "TercDoorAnim", true, nullptr, 0},
        {7, 4, "tag:bathroomdoor", "", {}, nullptr, true, "ScrewDriverTextBox", 3},
        {7, 4, "tag:bathroomdoor", "", {{"bathroomdoorunlock", 1}}, "BathroomDoorAnim", true, nullptr, 0},
        {8, 4, "tag:scredriver", "", {}, "ScrewDriver", true, nullptr, 0},
        {9, 4, "tag:lighter", on("Levels/Level4/Lighter"), {}, "Lighter", true, nullptr, 0},
        {10, 4, "tag:bathroomblind", "", {}, nullptr, true, "FindLighterTextBox", 3},
        {10, 4, "tag:bathroomblind", "", {{"lighter", 1}}, "ThrowLighter", true, nullptr, 0},
        {11, 1, "tag:hammerdraw", "", {}, "HammerDraw", true, nullptr, 0},
        {12, 1, "tag:hammer", "", {}, "Hammer", true, nullptr, 0},
        {13, 1, "tag:laptop", "", {}, nullptr, true, "LaptopCrashTextBox", 3},
        {13, 1, "tag:laptop", "", {{"Hammer", 1}}, "SmashHammer", true, nullptr, 0},
        {14, 3, "tag:mousetrap", kLevel3Player, {}, "MouseTrap", true, nullptr, 0},
        {15, 3, "tag:mousetrapontable", kLevel3Player + on("Levels/Level3/TableSpot"), {}, "MouseTrapOnTable", true, nullptr, 0},
        {16, 3, "tag:newspaper",
         kLevel3Player + R"({"set": "BoxCollider@Levels/Level3/Newspaper.enabled", "value": true},)" "\n", {}, "Newspaper",
         true, nullptr, 0},
        {17, 2, "tag:drawer", "", {}, "Drawer", true, nullptr, 0},
        {18, 2, "tag:mobile", "", {}, "Mobile", true, nullptr, 0},
        {19, 5, "tag:book", "", {}, "Book", true, nullptr, 0},
        {20, 6, "tag:scissor", "", {}, "Scissor", true, nullptr, 0},
        {21, 6, "tag:cupboarddoor", on("Levels/Level6/Cupboards"), {}, "CupboardDoor", true, nullptr, 0},
        {22, 6, "tag:dress", "", {}, "Dress", true, nullptr, 0},
        {23, 7, "tag:bell", "", {}, "Bell", true, nullptr, 0},
        {24, 8, "tag:pizza", "", {}, "Pizza", true, nullptr, 0},
        {25, 9, "tag:stick", "", {}, "Stick", true, nullptr, 0},
        {26, 9, "tag:breaktv", on("Levels/Level9/Tv"), {}, "BreakTV", true, nullptr, 0},
        {27, 10, "tag:needle", "", {}, "Needle", true, nullptr, 0},
        {28, 10, "tag:sofapinpoint", on("Levels/Level10/SofaSpot"), {}, "SofaPinPoint", true, nullptr, 0},
        {29, 11, "tag:bathroomblindlevel12", "", {}, nullptr, true, "SteamBathGasTextBox", 0},  // the silent hint
        {29, 11, "tag:bathroomblindlevel12", storeGas1, {}, "PlayerGasAnim", true, nullptr, 0},
        {29, 11, "tag:bathroomblindlevel12", storeGas2, {}, nullptr, false, nullptr, 0},  // neither: nothing
        {30, 11, "tag:gas", "", {}, "Gas", true, nullptr, 0},
        {31, 12, "tag:bomb", "", {}, "Bomb", true, nullptr, 0},
        {32, 12, "tag:kitchenplantpoint", on("Levels/Level12/BombSpot"), {}, "KitchenPlantPoint", true, nullptr, 0},
        {33, 12, "tag:upperkitchenpan", on("Levels/Level12/Pan"), {}, "KitchenPan", true, nullptr, 0},
        {34, 12, "tag:panpoint", R"({"set": "BoxCollider@Levels/Level12/PanSpot.enabled", "value": true},)" "\n", {},
         "PanPoint", true, nullptr, 0},
        {35, 13, "tag:roomsaw", "", {}, "RoomSaw", true, nullptr, 0},
        {36, 13, "tag:chaircuttingpoint", on("Levels/Level13/ChairSpot"), {}, "ChairCut", true, nullptr, 0},
        {37, 14, "tag:cash", "", {}, "Cash", true, nullptr, 0},
    };
    std::vector<LookCase> all(std::begin(cases), std::end(cases));
    for (int d = 1; d <= 11; ++d)
        all.push_back({37 + d, 5, "tag:door" + std::to_string(d), "", {}, nullptr, true, nullptr, 0});
    for (const LookCase& c : all) {
        CrosshairGUI::MainDoorText = true;
        std::string flagName = c.flag ? c.flag : "";
        if (c.row >= 38) flagName = "Door" + std::to_string(c.row - 37);
        std::string steps = c.before + R"({"aim": ")" + c.target + R"("}, {"frames": 3},)" "\n" +
                            expect("CrosshairGUI.m_UseReticle", c.use ? "true" : "false") +
                            expect("CrosshairGUI.m_DefaultReticle", c.use ? "false" : "true");
        if (!flagName.empty()) steps += expect("CrosshairGUI." + flagName, "true");
        for (const char* box : {"UnlockMainDoorTextBox", "ScrewDriverTextBox", "FindLighterTextBox", "LaptopCrashTextBox",
                                "SteamBathGasTextBox"})
            steps += expect(std::string("path:Canvas/Boxes/") + box + ".active", c.hint && std::string(c.hint) == box ? "true" : "false");
        // Looking at nothing closes the hint again.
        steps += kLookAway + R"({"frames": 1},)" "\n" + expect("CrosshairGUI.m_DefaultReticle", "true");
        if (c.hint) steps += expect(std::string("path:Canvas/Boxes/") + c.hint + ".active", "false");
        GameRun run = playRooms(c.level, steps, c.keys);
        EXPECT_TRUE(run.ok()) << "row " << c.row << " " << c.target << ": " << run.why();
        EXPECT_EQ(soundsOf(run, "sounds/PopUp"), c.pops) << "row " << c.row << " " << c.target;
    }
}

// The three "maindoor" rows over "maindoorunlock", the key in hand and MainDoorText.
TEST(LookAt, TheMainDoorByTheKeyTheSavedUnlockAndTheHint) {
    struct Case {
        const char* what;
        int unlock;
        bool doorText;
        bool takeKey;           // K1 first (the key in hand; MainDoorText false after)
        bool anim, hint;
        int pops;
    };
    const Case cases[] = {
        {"first play: the hint pops every frame, no opening", 0, true, false, false, true, 3},
        {"the key taken: the hint closes, the door may open", 0, true, true, true, false, 0},
        {"any level completed: opens freely, no hint", 2, true, false, true, false, 0},
        {"key taken, failed, restarted: opens without the key in hand", 1, false, false, true, false, 0},
        {"the key once taken this run, the door locked again: no hint", 0, false, false, false, false, 0},
    };
    for (const Case& c : cases) {
        CrosshairGUI::MainDoorText = c.doorText;
        std::string steps;
        if (c.takeKey)
            steps += R"({"aim": "tag:key"}, {"frames": 1}, {"key": "E"}, {"frames": 1}, {"key": "E", "held": false},)" "\n" +
                     expect("path:Levels/Level0/HandKey.active", "true") + expect("CrosshairGUI.MainDoorText", "false") +
                     expect("store.maindoorunlock", "1") + kLookAway + R"({"frames": 1},)" "\n";
        steps += R"({"aim": "tag:maindoor"}, {"frames": 3},)" "\n" + expect("CrosshairGUI.OnlyMainDoor", "true") +
                 expect("CrosshairGUI.MainDoorAnim", c.anim ? "true" : "false") + expect("CrosshairGUI.m_UseReticle", "true") +
                 expect("path:Canvas/Boxes/UnlockMainDoorTextBox.active", c.hint ? "true" : "false") + kLookAway;
        GameRun run = playRooms(0, steps, {{"maindoorunlock", c.unlock}});
        EXPECT_TRUE(run.ok()) << c.what << ": " << run.why();
        EXPECT_EQ(soundsOf(run, "sounds/PopUp"), c.pops) << c.what;
    }
}

// Nothing within reach clears exactly the reset list and closes every hint; the seven
// bools it spares stay raised for the rest of the level.
TEST(LookAt, NothingHitClearsTheResetListAndSparesTheSeven) {
    const char* spared[] = {"PlayerKey", "SmashHammer", "ThrowMobile", "Pizza", "Stick", "BreakTV", "SofaPinPoint"};
    const char* cleared[] = {"PickKey", "MainDoorAnim", "OnlyMainDoor", "ThrowLighter", "TercDoorAnim", "ScrewDriver",
                             "BathroomDoorAnim", "Lighter", "Scissor", "CupboardDoor", "Gas", "PlayerGasAnim", "HammerDraw",
                             "Hammer", "Drawer", "Mobile", "Book", "Dress", "Bell", "Needle", "InnerDoorAnim", "MouseTrap",
                             "MouseTrapOnTable", "Newspaper", "RoomSaw", "ChairCut", "Cash", "Bomb", "KitchenPlantPoint",
                             "KitchenPan", "PanPoint", "Door1", "Door2", "Door3", "Door4", "Door5", "Door6", "Door7",
                             "Door8", "Door9", "Door10", "Door11"};
    const char* boxes[] = {"UnlockMainDoorTextBox", "ScrewDriverTextBox", "FindLighterTextBox", "LaptopCrashTextBox",
                           "SteamBathGasTextBox"};
    std::string steps = R"({"aim": "tag:key"}, {"frames": 1},)" "\n";
    for (const char* f : spared) steps += R"({"set": "CrosshairGUI.)" + std::string(f) + R"(", "value": true},)" "\n";
    for (const char* f : cleared) steps += R"({"set": "CrosshairGUI.)" + std::string(f) + R"(", "value": true},)" "\n";
    for (const char* b : boxes) steps += on(std::string("Canvas/Boxes/") + b);
    steps += kLookAway + R"({"frames": 1},)" "\n" + expect("CrosshairGUI.m_DefaultReticle", "true") +
             expect("CrosshairGUI.m_UseReticle", "false");
    for (const char* f : spared) steps += expect(std::string("CrosshairGUI.") + f, "true");
    for (const char* f : cleared) steps += expect(std::string("CrosshairGUI.") + f, "false");
    for (const char* b : boxes) steps += expect(std::string("path:Canvas/Boxes/") + b + ".active", "false");
    GameRun run = playRooms(0, steps);
    EXPECT_TRUE(run.ok()) << run.why();
}

// A look moved from a target to an untagged wall keeps the flag and the use reticle, so
// the press still takes the hammer; an untagged hit changes nothing.
TEST(LookAt, FromATargetToAnUntaggedWallKeepsTheFlagAndTheUseReticle) {
    GameRun run = playRooms(1, R"({"aim": "tag:hammer"}, {"frames": 1}, {"aim": "path:Doors/Wall"}, {"frames": 2},)" "\n" +
                                   expect("CrosshairGUI.Hammer", "true") + expect("CrosshairGUI.m_UseReticle", "true") +
                                   expect("CrosshairGUI.m_DefaultReticle", "false") +
                                   R"({"key": "E"}, {"frames": 1}, {"key": "E", "held": false},)" "\n" +
                                   expect("path:Levels/Level1/Hammer.active", "false") +
                                   expect("path:Levels/Level1/HandHammer.active", "true") + expect("store.Hammer", "1"));
    EXPECT_TRUE(run.ok()) << run.why();
}

namespace {

using Draws = std::vector<std::pair<std::string, Rect>>;

Draws draws(const GameRun& run) {
    Draws out;
    for (const GuiDraw& d : run.world.service<Ui>()->gui().draws()) out.emplace_back(d.texture->name, d.rect);
    return out;
}

}  // namespace

// The rectangle is placed once, when the player wakes, from the screen and the texture;
// both images share it. The player starts facing an untagged wall, which changes nothing.
TEST(Reticle, PlacedOnceAtWakeAndDrawnDefaultThenUse) {
    struct Case {
        const char* what;
        std::string from, to;  // the player's fields in the file
        Screen screen;
        Draws drawn;           // the last frame's draws
    };
    const std::string def = R"("m_DefaultReticle": true)";
    const Case cases[] = {
        {"a 65 x 65 reticle on a 1080 x 1920 screen", R"("m_crosshairTexture": "builtin/Reticle")",
         R"("m_crosshairTexture": "test/Reticle65")", {1080, 1920}, {{"test/Reticle65", {507, 927, 65, 65}}}},
        {"the default alone: 32 x 32 at the centre", "", "", {1920, 1080}, {{"builtin/Reticle", {944, 524, 32, 32}}}},
        {"both at wake: the use texture's size, the default drawn, then the use", def, def + R"(, "m_UseReticle": true)",
         {1920, 1080}, {{"builtin/Reticle", {928, 508, 64, 64}}, {"builtin/UseReticle", {928, 508, 64, 64}}}},
        {"neither: a zero rectangle, nothing drawn", def, R"("m_DefaultReticle": false)", {1920, 1080}, {}},
    };
    for (const Case& c : cases) {
        CrosshairGUI::MainDoorText = true;
        Content& content = prankRoomsContent(c.from, c.to);
        GameRun run = playRooms(5, R"({"frames": 2},)" "\n", {}, c.screen, &content);
        ASSERT_TRUE(run.ok()) << c.what << ": " << run.why();
        EXPECT_EQ(draws(run), c.drawn) << c.what;
        const Rect r = c.drawn.empty() ? Rect{} : c.drawn[0].second;
        EXPECT_EQ(run.world.findWithTag("Player")->getComponent<CrosshairGUI>()->m_crosshairRect, r) << c.what;
    }
    // No resize moves it; the shipped 64 x 64 use reticle draws into the default's 32 x 32.
    GameRun run = playRooms(1, R"({"aim": "tag:hammer"}, {"frames": 2},)" "\n" +
                                   expect("CrosshairGUI.m_crosshairRect.x", "944") +  // scripts read its parts
                                   expect("CrosshairGUI.m_crosshairRect.width", "32"));
    ASSERT_TRUE(run.ok()) << run.why();
    EXPECT_EQ(draws(run), (Draws{{"builtin/UseReticle", {944, 524, 32, 32}}}));
}

// The shipped "GamePlay": the default reticle's image is as big as the use reticle's, so
// the rectangle both share at wake fits the use reticle whole instead of squeezing it.
TEST(Reticle, TheShippedLevelDrawsBothReticlesAt64By64) {
    const std::string play = R"([{"frames": 60}, {"click": "Canvas/InstructionPanel/Play"}, {"frames": 2})";
    GameRun seen({.script = play + "]", .store = {{"Level", 1}}, .scene = "GamePlay"});
    ASSERT_TRUE(seen.ok()) << seen.why();
    EXPECT_EQ(draws(seen), (Draws{{"textures/Reticle", {928, 508, 64, 64}}}));
    GameRun used({.script = play + R"(, {"walk_to": "tag:laptop"}, {"aim": "tag:laptop"}, {"frames": 2}])",
                  .store = {{"Level", 1}},
                  .scene = "GamePlay"});
    ASSERT_TRUE(used.ok()) << used.why();
    EXPECT_EQ(draws(used), (Draws{{"builtin/UseReticle", {928, 508, 64, 64}}}));
}
