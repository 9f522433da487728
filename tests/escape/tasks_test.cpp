// Taking items and using them on locks and devices in the escape fixture, as a player:
// look at the thing, press the button the look offers, and watch what changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <string>
#include <vector>

#include "escape/game_manager.h"
#include "escape/player_handler.h"
#include "escape/time_controller.h"
#include "platform/anim/animation_controller.h"
#include "platform/core/highlight_effect.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/rigid_body.h"
#include "tests/escape/escape_fixture.h"

using namespace ph;
using namespace ph::test;

namespace {

// Gives a fragment of script steps with no comma at either end, so each caller adds the
// separators. The frame between the aim and the click gives the look time to offer the button;
// without it the click would come before the game had seen the new view.
std::string take(const std::string& item) {
    return R"({"aim": "path:Things/)" + item + R"("}, {"frames": 1}, {"click": "Canvas/PickUp"})";
}
// Works like take(), but presses the button a lock or device offers. It carries nothing itself:
// the flags the target needs must be set by earlier steps, through carry() or a real take().
std::string use(const std::string& target) {
    return R"({"aim": "path:Things/)" + target + R"("}, {"frames": 1}, {"click": "Canvas/PerformTask"})";
}
// Writes the flag straight into PlayerHandler and skips the pick-up. Neither haveItem nor the hand
// model changes, so a test that depends on those sets them in steps of its own.
std::string carry(const std::string& flag) {
    return R"({"set": "PlayerHandler.)" + flag + R"(", "value": true})";
}

// Frames from the press to the task-complete pause; -1 when none came.
int64_t pauseAfter(const EscapeRun& run, const std::string& button) {
    // Only the first pause counts, measured from the press of the given button. A press at frame 2
    // and a pause at frame 32 give 30. An empty list is tested before front() is read, and a
    // missing press also gives -1, so a broken script can't pass as a delay.
    const auto paused = scaleFrames(run, 0);
    const int64_t pressed = clickFrame(run, button);
    return paused.empty() || pressed < 0 ? -1 : paused.front() - pressed;
}

void expectNoStoreWrites(const EscapeRun& run) {
    // Writes at frame 0 belong to the start of the run and are let through; a write on a later
    // frame fails, with the event printed.
    for (auto& e : run.events("store")) EXPECT_EQ(e.find("frame")->asNumber(), 0) << e.dump();
}

}  // namespace

TEST(EscapeStart, TimeRunsInTheBottomAreaWithTheFireButtonSetForTheSupply) {
    // The first expectations read the state the scene starts with. The script then reverses the
    // time scale and both area flags and calls Initialized by hand, which shows that the method
    // itself restores them and that they weren't merely the scene's own values.
    EscapeRun run(R"({"expect": "time.scale", "equals": 1}, {"expect": "GameManager.OnBottom", "equals": true},
        {"expect": "GameManager.OnTop", "equals": false},
        {"expect": "Button@Canvas/Fire.interactable", "equals": true},
        {"expect": "Image@Canvas/Fire.touchTarget", "equals": true},
        {"set": "time.scale", "value": 0}, {"set": "GameManager.OnTop", "value": true},
        {"set": "GameManager.OnBottom", "value": false}, {"call": "GameManager.Initialized"},
        {"expect": "time.scale", "equals": 1}, {"expect": "GameManager.OnBottom", "equals": true},
        {"expect": "GameManager.OnTop", "equals": false})");
    ASSERT_TRUE(run.ok()) << run.why();
}

TEST(EscapeItems, EachKindTakenSetsItsFlagAndModelAndPausesAfterItsDelay) {
    // One row is one fresh run. The expectations compare the full set of flags and hand models
    // with the row, so a take that sets a second flag or shows a second model fails as well.
    struct Row {
        const char* item;
        bool PlayerHandler::*flag;  // null: none
        const char* model;          // the hand model shown, "" for none
        int64_t pauseFrames;        // from the press to the pause; -1: no panel
        bool haveItem;              // after the take
    };
    using PH = PlayerHandler;
    // The flashlight row expects haveItem to stay false although its flag is set, and the last row
    // expects the reverse: haveItem true with no flag and no model. A new kind of item needs a row
    // here, and its flag and model must also join the two lists checked below.
    const Row rows[] = {
        {"FlashLight", &PH::has_FlashLight, "Player/Camera/Hands/FlashLight", -1, false},
        {"Batteries", &PH::has_Batteries, "Player/Camera/Hands/Torch", -1, true},
        {"Plunger", &PH::has_Plunger, "Player/Camera/Hands/Plunger", 30, true},
        {"SilverKey", &PH::has_SilverKey, "Player/Camera/Hands/SilverKey", 30, true},
        {"GoldenKey", &PH::has_GoldenKey, "Player/Camera/Hands/GoldenKey", 30, true},
        {"ScrollPaper", &PH::has_ScrollPaper, "Player/Camera/Hands/ScrollPaper", 30, true},
        {"Gear", &PH::has_Gear, "Player/Camera/Hands/Gear", 30, true},
        {"Boltcutter", &PH::has_BoltCutter, "Player/Camera/Hands/BoltCutter", 30, true},
        {"Axe", &PH::has_Axe, "Player/Camera/Hands/Axe", 30, true},
        {"Card", &PH::has_Card, "Player/Camera/Hands/Card", 30, true},
        {"SlingShot", nullptr, "", -1, false},
        {"DoorItem", nullptr, "", -1, true},  // a kind without a row: only removed
    };
    const char* hands[] = {"FlashLight", "Torch", "Plunger", "SilverKey", "GoldenKey", "ScrollPaper", "Gear",
                           "BoltCutter", "Axe", "Card"};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.item);
        // The batteries are switched on in each run because otherwise they come out only when the
        // flashlight is taken. The 70 frames outlast the longest delay in the table, 30, so a
        // result of -1 means that no pause came, not that the run ended too early.
        EscapeRun run(R"({"set": "path:Things/Batteries.active", "value": true},)" + take(r.item) + R"(, {"frames": 70})");
        ASSERT_TRUE(run.ok()) << run.why();
        const auto& player = run.on<PlayerHandler>("Player");
        EXPECT_FALSE(run.shown(std::string("Things/") + r.item));  // it left the world
        EXPECT_FALSE(run.shown("Canvas/PickUp"));
        EXPECT_EQ(player.haveItem, r.haveItem);
        // Comparing member pointers makes one loop serve all rows. With a null flag no pointer in
        // the list matches, so all ten flags are expected to be false.
        for (bool PH::*f : {&PH::has_FlashLight, &PH::has_Batteries, &PH::has_Plunger, &PH::has_SilverKey,
                            &PH::has_GoldenKey, &PH::has_ScrollPaper, &PH::has_Gear, &PH::has_BoltCutter, &PH::has_Axe,
                            &PH::has_Card})
            EXPECT_EQ(player.*f, f == r.flag);
        for (const char* h : hands) {
            const std::string path = std::string("Player/Camera/Hands/") + h;
            // An empty model equals none of these paths, so such a row expects all ten models
            // hidden. In the batteries row only the torch shows, since the flashlight was not
            // taken in that run.
            EXPECT_EQ(run.shown(path), path == r.model) << path;
        }
        EXPECT_EQ(pauseAfter(run, "Canvas/PickUp"), r.pauseFrames);
        // The pause and the panel belong together: a row with 30 expects the panel shown, a row
        // with -1 expects it hidden.
        EXPECT_EQ(run.shown("Canvas/TaskComplete"), r.pauseFrames > 0);
        const bool sling = std::string(r.item) == "SlingShot";
        // These four objects appear with the slingshot and must stay hidden after the take of
        // another item.
        for (const char* p : {"Canvas/SlingShotButton", "Canvas/SlingShotPickup", "Canvas/StoneParent", "Stones"})
            EXPECT_EQ(run.shown(p), sling) << p;
        expectNoStoreWrites(run);
        EXPECT_EQ(run.logLines(), std::vector<std::string>{});
    }
}

// The flashlight leaves the hand free and brings out the batteries: both can be taken
// at once, the second showing the torch.
TEST(EscapeItems, TheFlashlightShowsTheBatteriesWhichCanBeTakenAtOnce) {
    // The expectation follows the click with no frame between, so the batteries must be active
    // within the press itself. The second take then works without resetting haveItem, because the
    // flashlight never set it.
    EscapeRun run(take("FlashLight") + R"(, {"expect": "path:Things/Batteries.active", "equals": true},)" +
                  take("Batteries") + R"(, {"frames": 2})");
    ASSERT_TRUE(run.ok()) << run.why();
    const auto& player = run.on<PlayerHandler>("Player");
    EXPECT_TRUE(player.has_FlashLight && player.has_Batteries && player.haveItem);
    EXPECT_TRUE(run.shown("Player/Camera/Hands/FlashLight") && run.shown("Player/Camera/Hands/Torch"));
}

TEST(EscapeTasks, EachTaskRunsItsEffectsAndPausesAfterItsDelay) {
    // Each row runs in its own world, so progress from one task can't leak into the next. Effects
    // that only one target has are checked in `more`, after the common ones.
    struct Row {
        const char* target;
        std::vector<std::pair<const char*, bool PlayerHandler::*>> carried;  // set first, their models shown
        std::vector<const char*> models;
        int64_t pauseFrames;               // -1: no panel
        std::vector<const char*> played;   // controllers whose "Closed" state began
        std::function<void(const EscapeRun&)> more;
    };
    using PH = PlayerHandler;
    // The first door is the one target that needs two flags. The code panel has no pause, as it
    // leads to the end of the game, which has a test of its own below.
    const Row rows[] = {
        {"FirstDoor", {{"has_Batteries", &PH::has_Batteries}, {"has_FlashLight", &PH::has_FlashLight}}, {"FlashLight", "Torch"}, 60, {"Things/FirstDoor"},
         [](const EscapeRun&) {}},
        {"Toilet", {{"has_Plunger", &PH::has_Plunger}}, {"Plunger"}, 30, {},
         [](const EscapeRun& run) {
             EXPECT_FALSE(run.on<CapsuleCollider>("Things/Toilet").enabled());
             EXPECT_FALSE(run.shown("Things/Toilet/Blocked"));
             EXPECT_TRUE(run.shown("Things/Toilet/Free"));
         }},
        {"SilverLock", {{"has_SilverKey", &PH::has_SilverKey}}, {"SilverKey"}, 60, {"Doors/Silver"},
         [](const EscapeRun& run) { EXPECT_FALSE(run.on<RigidBody>("Things/SilverLock").isKinematic); }},
        {"GoldenLock", {{"has_GoldenKey", &PH::has_GoldenKey}}, {"GoldenKey"}, 60, {"Doors/Golden"},
         [](const EscapeRun& run) { EXPECT_FALSE(run.on<RigidBody>("Things/GoldenLock").isKinematic); }},
        {"SpellDoor", {{"has_ScrollPaper", &PH::has_ScrollPaper}}, {"ScrollPaper"}, 60, {"Doors/Paper"}, [](const EscapeRun&) {}},
        {"GearBox", {{"has_Gear", &PH::has_Gear}}, {"Gear"}, 60, {"Things/GearBox/Gears"},
         [](const EscapeRun& run) {
             EXPECT_TRUE(run.shown("Mounted/Gear"));
             EXPECT_TRUE(GameManager::instance->GearBox);
         }},
        {"Plank", {{"has_Axe", &PH::has_Axe}}, {"Axe"}, 30, {},
         [](const EscapeRun& run) {
             EXPECT_FALSE(run.shown("Things/Plank/Whole"));
             EXPECT_TRUE(run.shown("Things/Plank/Broken"));
             EXPECT_FALSE(run.on<BoxCollider>("Things/Plank").enabled());
             EXPECT_TRUE(GameManager::instance->Plank);
         }},
        {"ElectricBox", {{"has_BoltCutter", &PH::has_BoltCutter}}, {"BoltCutter"}, 60, {"Doors/BarLock", "Things/ElectricBox"},
         [](const EscapeRun&) { EXPECT_TRUE(GameManager::instance->ElectricBox); }},
        {"CodePanel", {{"has_Card", &PH::has_Card}}, {"Card"}, -1, {"Doors/MainGate"}, [](const EscapeRun&) {}},
    };
    // Each row checks this whole list, so a task that plays another door's controller fails too.
    // Doors/Exit is in no row's `played`: one task alone must not open it.
    const std::vector<std::string> controllers = {"Doors/Silver", "Doors/Golden", "Doors/Paper", "Doors/BarLock",
                                                  "Doors/Exit", "Doors/MainGate", "Things/FirstDoor",
                                                  "Things/GearBox/Gears", "Things/ElectricBox"};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.target);
        std::string steps;
        // Each step ends in a comma, so the fragment from use() can follow directly even when
        // several flags are set.
        for (auto& [name, flag] : r.carried) steps += carry(name) + ",";
        // The models are shown by hand because carry() leaves them alone. Without this, the later
        // check that the use hides them would prove nothing.
        for (const char* m : r.models)
            steps += R"({"set": "path:Player/Camera/Hands/)" + std::string(m) + R"(.active", "value": true},)";
        // 70 frames are enough for the longest delay in the table, 60, and leave some over to
        // catch a pause where none is due.
        EscapeRun run(steps + use(r.target) + R"(, {"frames": 70})");
        ASSERT_TRUE(run.ok()) << run.why();
        const auto& player = run.on<PlayerHandler>("Player");
        EXPECT_FALSE(player.haveItem);
        for (auto& [name, flag] : r.carried) EXPECT_FALSE(player.*flag) << name;
        for (const char* m : r.models) EXPECT_FALSE(run.shown(std::string("Player/Camera/Hands/") + m)) << m;
        if (std::string(r.target) != "CodePanel") {
            // A finished target moves to layer 0, whereas a use that doesn't fit leaves the target
            // on layer 14, as the next test checks. The code panel is left out of this check.
            EXPECT_EQ(run.at(std::string("Things/") + r.target).layer(), 0);
        }
        for (const std::string& c : controllers) {
            const bool played = std::find(r.played.begin(), r.played.end(), c) != r.played.end();
            // The lists must match exactly, so a controller that enters "Closed" twice fails just
            // like one that never starts.
            EXPECT_EQ(run.states(c), played ? std::vector<std::string>{"Closed"} : std::vector<std::string>{}) << c;
        }
        EXPECT_EQ(pauseAfter(run, "Canvas/PerformTask"), r.pauseFrames);
        EXPECT_EQ(run.shown("Canvas/TaskComplete"), r.pauseFrames > 0);
        r.more(run);
        expectNoStoreWrites(run);
    }
}

// What a use changes when the item does not fit, or nothing is offered.
TEST(EscapeTasks, AUseThatDoesNotFitClearsOnlyTheHandAndTheHighlight) {
    // The three rows separate an offered use that fails, which empties the hand, from a call made
    // with nothing in view, which must leave haveItem as it was.
    struct Row {
        const char* what;
        std::string steps;
        const char* target;  // whose highlight goes off
        bool haveItem;
    };
    // The item flags survive a failed use; only haveItem is cleared. The second row holds one of
    // the two flags the first door needs, so half a match must count as no match.
    const Row rows[] = {
        {"a wrong item", carry("has_Card") + R"(, {"set": "PlayerHandler.haveItem", "value": true},)" + use("SilverLock"),
         "Things/SilverLock", false},
        {"the first door with the batteries alone",
         carry("has_Batteries") + R"(, {"set": "PlayerHandler.haveItem", "value": true},)" + use("FirstDoor"),
         "Things/FirstDoor", false},
        {"a use with nothing offered", R"({"set": "PlayerHandler.haveItem", "value": true},
            {"call": "GameManager.PerformTask"})", "", true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EscapeRun run(r.steps + R"(, {"frames": 70})");
        ASSERT_TRUE(run.ok()) << run.why();
        const auto& player = run.on<PlayerHandler>("Player");
        EXPECT_EQ(player.haveItem, r.haveItem);
        EXPECT_EQ(player.has_Card, std::string(r.what) == "a wrong item");
        EXPECT_EQ(player.has_Batteries, std::string(r.what) == "the first door with the batteries alone");
        EXPECT_EQ(scaleFrames(run, 0), std::vector<int64_t>{});
        for (const char* t : {"Things/SilverLock", "Things/FirstDoor"}) {
            // Only the row's own target loses its highlight. The empty target matches neither
            // path, so after a use with nothing offered both highlights must still be on.
            EXPECT_EQ(run.on<HighlightEffect>(t).enabled(), t != std::string(r.target)) << t;
            EXPECT_EQ(run.at(t).layer(), 14) << t;
            EXPECT_EQ(run.states(t), std::vector<std::string>{}) << t;
        }
        EXPECT_TRUE(run.on<RigidBody>("Things/SilverLock").isKinematic);
        // The lock and the door it opens are separate objects with separate controllers, so the
        // door is checked on its own.
        EXPECT_EQ(run.states("Doors/Silver"), std::vector<std::string>{});
        EXPECT_EQ(run.logLines(), std::vector<std::string>{});
    }
}

// A failed use frees the hand: a second item can be taken while the first is carried.
TEST(EscapeTasks, AfterAFailedUseASecondItemIsCarriedBesideTheFirst) {
    // The failed use clears haveItem, which is what lets the card be taken while the axe's flag
    // stays set. Only 5 frames pass after the axe is pressed (1, then 1 to aim at the lock, 1 to
    // aim at the card, and 2), so the axe's own pause, due after 30, does not get in the way.
    EscapeRun run(take("Axe") + R"(, {"frames": 1}, {"call": "GameManager.showAd"},)" + use("SilverLock") + "," +
                  take("Card") + R"(, {"frames": 2})");
    ASSERT_TRUE(run.ok()) << run.why();
    const auto& player = run.on<PlayerHandler>("Player");
    EXPECT_TRUE(player.has_Axe && player.has_Card);
    EXPECT_TRUE(run.shown("Player/Camera/Hands/Axe") && run.shown("Player/Camera/Hands/Card"));
}

// The gear box, the plank and the electric box open the exit at the third, whatever
// their order.
TEST(EscapeTasks, TheExitOpensWhenTheThirdOfItsTasksIsDone) {
    struct Task {
        const char* target;
        const char* flag;
    };
    std::vector<Task> tasks = {{"GearBox", "has_Gear"}, {"Plank", "has_Axe"}, {"ElectricBox", "has_BoltCutter"}};
    // next_permutation visits all the orders only when it starts from the smallest one, so the
    // tasks are sorted first, with the same comparison as in the loop: ElectricBox, GearBox,
    // Plank.
    std::sort(tasks.begin(), tasks.end(), [](const Task& a, const Task& b) { return std::string(a.target) < b.target; });
    int orders = 0;
    do {
        std::string steps, names;
        for (size_t i = 0; i < tasks.size(); ++i) {
            names += std::string(tasks[i].target) + " ";
            // Each task takes 2 frames, one to aim and one after the click. The third is finished
            // by frame 6, well before the earliest pause at 30 frames could stop the game. The
            // exit's controller must stay off after the first and second tasks and be on after the
            // third.
            steps += carry(tasks[i].flag) + "," + use(tasks[i].target) + R"(, {"frames": 1},
                {"expect": "AnimationController@Doors/Exit.enabled", "equals": )" + (i == 2 ? "true" : "false") + "},";
        }
        SCOPED_TRACE(names);
        EscapeRun run(steps + R"({"frames": 1})");
        ASSERT_TRUE(run.ok()) << run.why();
        EXPECT_EQ(run.states("Doors/Exit"), std::vector<std::string>{"Closed"});
        ++orders;
    } while (std::next_permutation(tasks.begin(), tasks.end(),
                                   [](const Task& a, const Task& b) { return std::string(a.target) < b.target; }));
    // Three tasks have 3 x 2 x 1 = 6 orders. The count guards against a loop that ends early
    // because the sort and the permutation no longer agree.
    EXPECT_EQ(orders, 6);
}

// The card is the win: the main gate, and 3 s later the complete panel, with time and
// the clock running on.
TEST(EscapeTasks, TheCardOpensTheMainGateAndCompletesTheGame180FramesLater) {
    // 3 s at 60 frames a second are 180 frames. The panel must still be hidden once those have run
    // and must show on the next one, so a delay that is a frame off in either direction fails.
    EscapeRun run(carry("has_Card") + "," + use("CodePanel") + R"(,
        {"frames": 180}, {"expect": "path:Canvas/GameComplete.active", "equals": false},
        {"frames": 1}, {"expect": "path:Canvas/GameComplete.active", "equals": true},
        {"expect": "time.scale", "equals": 1}, {"frames": 10})");
    ASSERT_TRUE(run.ok()) << run.why();
    EXPECT_EQ(run.states("Doors/MainGate"), std::vector<std::string>{"Closed"});
    EXPECT_FALSE(run.shown("Canvas/TaskComplete"));
    // No change to scale 0 may appear at all: the win doesn't pause, unlike the other tasks.
    EXPECT_EQ(scaleFrames(run, 0), std::vector<int64_t>{});
    // 600 s at the start, counted on behind the panel.
    EXPECT_LT(run.on<TimeController>("/Clock").timeToCompleteLevel, 600 - 3);
}

// Two panels started 0.2 s apart: the first pauses, which holds the second; once the
// ad button resumes, the second finishes its wait and pauses again.
TEST(EscapeTasks, TwoPanelsCloseTogetherPauseOneAfterTheOther) {
    // haveItem is cleared by hand so that the key can be taken while the plunger is still held.
    // With the first press at frame F, the second is at F+13 and the first pause at F+30. The 40
    // frames reach F+53, so the second wait stands frozen for a while before showAd resumes it,
    // and the last 30 frames are more than it still needs.
    EscapeRun run(take("Plunger") + R"(, {"frames": 12}, {"set": "PlayerHandler.haveItem", "value": false},)" +
                  take("SilverKey") + R"(, {"frames": 40}, {"expect": "path:Canvas/TaskComplete.active", "equals": true},
        {"call": "GameManager.showAd"}, {"expect": "path:Canvas/TaskComplete.active", "equals": false},
        {"frames": 30})");
    ASSERT_TRUE(run.ok()) << run.why();
    const int64_t first = clickFrame(run, "Canvas/PickUp");
    const auto paused = scaleFrames(run, 0), resumed = scaleFrames(run, 1);
    // The sizes are asserted, not just expected, because the lines below index into both lists. A
    // single resume also means the second pause is still in force at the end, which is why the
    // panel is shown then.
    ASSERT_EQ(paused.size(), 2u);
    ASSERT_EQ(resumed.size(), 1u);
    EXPECT_EQ(paused[0], first + 30);
    // The second press came 13 frames after the first (12 waited, 1 to aim), so 13 of
    // its 30 frames were left at the pause; the frame of the resume itself has no delta.
    EXPECT_EQ(paused[1], resumed[0] + 13);
    EXPECT_TRUE(run.shown("Canvas/TaskComplete"));
    EXPECT_TRUE(run.logLines().empty()) << "the ad button's interstitial: none is ready, nothing is said";
    expectNoStoreWrites(run);
}

// A scene that starts the supply at 0: the fire button is set for it at the start.
TEST(EscapeStart, AStartWithoutStonesLeavesTheFireButtonDead) {
    // Both expectations come before any frame step, so the button must already be dead when the
    // scene has started, with no shot fired to bring it there.
    EscapeRun run(R"({"expect": "Button@Canvas/Fire.interactable", "equals": false},
        {"expect": "Image@Canvas/Fire.touchTarget", "equals": false})",
                  {}, [](JsonValue& scene) {
                      // The change is made in the scene's data before the run loads it, since
                      // setting Stone from the script would come after the start. It writes to the
                      // first component of the GameManager object, so the component that holds
                      // Stone must stay first in the fixture's scene.
                      rootOf(scene, "GameManager").find("components")->items()[0].set("Stone", JsonValue::integer(0));
                  });
    ASSERT_TRUE(run.ok()) << run.why();
}
