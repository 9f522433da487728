// The escape player's look-at ray, played as a player turns the view: what it offers by
// the layer of what it meets, what it remembers for the buttons, the hint it shows, and
// the area the player last left.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chase/enemy_controller.h"
#include "escape/game_manager.h"
#include "escape/player_handler.h"
#include "escape/ui_manager.h"
#include "platform/physics/physics.h"
#include "platform/ui/label.h"
#include "tests/escape/escape_fixture.h"
#include "tests/support/lines.h"

using namespace ph;
using namespace ph::test;

namespace {

// An empty reference gives "", which is how the tables below write "none".
std::string pathOf(const ObjectRef& o) { return o ? o->path() : ""; }
// For a reference to a component, the path is that of the object it sits on, so both kinds compare
// with the same strings.
template <class C>
std::string pathOf(const Ref<C>& c) { return c ? c->object().path() : ""; }

}  // namespace

// The ground the other tests stand on: the unchanged fixture has no fault to report, and two
// frames of play log nothing. When this fails, look here before the rest.
TEST(EscapeFixture, ChecksCleanAndStarts) {
    std::vector<std::string> errors;
    EXPECT_TRUE(escapeContent().check(escapeContent().sceneIndex("GP"), errors)) << joinedLines(errors);
    EscapeRun run(R"({"frames": 2})");
    ASSERT_TRUE(run.ok()) << run.why();
    EXPECT_EQ(run.logLines(), std::vector<std::string>{});
}

// Each row is a fresh run: the set-up, the row's steps, then a look at the buttons, the hint and
// what is remembered. After the set-up all three buttons show, the hint is "Take the Axe", and the
// Toilet, the Axe and Pebble1 are remembered; the row "an item" states just that, so the other
// rows read as changes from it.
TEST(LookAt, OffersByLayerRemembersAndHints) {
    struct Row {
        const char* what;
        // Follows the set-up text directly, which ends in a comma, so it must hold at least one
        // step.
        const char* steps;
        bool take, use, stone;  // the three buttons shown at the end
        const char* hint;
        // The target of the use button. It is forgotten as soon as the ray hits nothing, while the
        // manager's own reference in `gmSecondary` is kept.
        const char* secondaryItem;  // paths, "" for none
        const char* interactable;
        // The item last offered, not one being carried: the Axe is here after only being looked
        // at. With `haveItem` set, looking at the Card changes the hint but leaves the Axe here.
        const char* inHand;
        const char* currentStone;
        // Can differ from `secondaryItem`: looking at the sky empties that one and leaves the
        // Toilet here, while a target on layer 0 empties both.
        const char* gmSecondary;    // GameManager.secondaryInterctableObject's object
    };
    // Stones and a carried plunger first, so every remembered object can be set.
    const char* kSetUp = R"({"set": "path:Stones.active", "value": true},
        {"set": "PlayerHandler.has_Plunger", "value": true},
        {"aim": "path:Stones/Pebble1"}, {"frames": 1}, {"aim": "path:Things/Toilet"}, {"frames": 1},
        {"aim": "path:Things/Axe"}, {"frames": 1},)";
    // After the set-up all three buttons show: a case that names none keeps them.
    const char* kUp = R"({"look": [0, 80]}, {"frames": 1},)";  // at the sky: nothing hit
    // Looks at the sky first, or the use button left from the Toilet would still show and hide the
    // result. The plunger is put away so that the flashlight is the only thing carried; the lock
    // then becomes the interactable but not a use target, and the manager still has the Toilet.
    const std::string flashlightOnly = std::string(kUp) + R"(
        {"set": "PlayerHandler.has_Plunger", "value": false}, {"set": "PlayerHandler.has_FlashLight", "value": true},
        {"aim": "path:Things/SilverLock"}, {"frames": 1})";
    // The plunger from the set-up is still carried. It does not open this lock, yet the use button
    // shows and both use targets move to the lock: fit plays no part in the offer.
    const std::string notFitting = std::string(kUp) + R"({"aim": "path:Things/SilverLock"}, {"frames": 1})";
    // The sky hides all three buttons, the pebble shows the stone button, and the Toilet a frame
    // later adds the use button without hiding the stone one. The take button stays hidden, since
    // no item was met after the sky.
    const std::string stoneOverLock = std::string(kUp) + R"(
        {"aim": "path:Stones/Pebble2"}, {"frames": 1}, {"aim": "path:Things/Toilet"}, {"frames": 1})";
    // The rows hold bare `const char*`, so the strings put together above must outlive this table.
    const Row rows[] = {
        {"nothing hit: every button hides, the hint empties, what the buttons act on is kept", R"(
            {"look": [0, 80]}, {"frames": 1})", false, false, false, "", "", "", "Things/Axe", "Stones/Pebble1",
         "Things/Toilet"},
        {"an item: the take button", R"({"frames": 1})", true, true, true, "Take the Axe", "Things/Toilet", "Things/Axe",
         "Things/Axe", "Stones/Pebble1", "Things/Toilet"},
        {"an item while one is in hand: no offer, the take button keeps its state", R"(
            {"set": "PlayerHandler.haveItem", "value": true}, {"aim": "path:Things/Card"}, {"frames": 1})",
         true, true, true, "Take the Card", "Things/Toilet", "Things/Card", "Things/Axe", "Stones/Pebble1",
         "Things/Toilet"},
        {"from an item to a stone: the take button hides", R"({"aim": "path:Stones/Pebble2"}, {"frames": 1})", false,
         true, true, "", "Things/Toilet", "", "Things/Axe", "Stones/Pebble2", "Things/Toilet"},
        {"a lock with only the flashlight: no use", flashlightOnly.c_str(), false, false, false, "", "",
         "Things/SilverLock", "Things/Axe", "Stones/Pebble1", "Things/Toilet"},
        {"a lock with a flag that does not fit: the use button", notFitting.c_str(), false, true, false, "",
         "Things/SilverLock", "Things/SilverLock", "Things/Axe", "Stones/Pebble1", "Things/SilverLock"},
        {"a used target on layer 0: every button hides, the targets are forgotten", R"(
            {"aim": "path:Things/Used"}, {"frames": 1})",
         false, false, false, "Already used", "", "Things/Used", "Things/Axe", "Stones/Pebble1", ""},
        {"a shelf without InteractableObjects: the hint empties", R"({"aim": "path:Things/Shelf"}, {"frames": 1})",
         false, false, false, "", "", "", "Things/Axe", "Stones/Pebble1", ""},
        {"an absent hint keeps the label", R"({"aim": "path:Things/NoHint"}, {"frames": 1})", false, false, false,
         "Take the Axe", "", "Things/NoHint", "Things/Axe", "Stones/Pebble1", ""},
        {"an empty hint empties the label", R"({"aim": "path:Things/EmptyHint"}, {"frames": 1})", false, false, false,
         "", "", "Things/EmptyHint", "Things/Axe", "Stones/Pebble1", ""},
        {"a locked door shows its hint", R"({"aim": "path:Things/LockedDoor"}, {"frames": 1})", false, false, false,
         "Locked", "", "Things/LockedDoor", "Things/Axe", "Stones/Pebble1", ""},
        {"an unlocked door keeps the hint before it", R"(
            {"aim": "path:Things/Hinted"}, {"frames": 1}, {"aim": "path:Things/OpenDoor"}, {"frames": 1})",
         false, false, false, "A hint", "", "Things/OpenDoor", "Things/Axe", "Stones/Pebble1", ""},
        {"a stone button shown a frame earlier stays over a lock", stoneOverLock.c_str(), false, true, true, "",
         "Things/Toilet", "Things/Toilet", "Things/Axe", "Stones/Pebble2", "Things/Toilet"},
        {"the ray follows the view at time scale 0", R"(
            {"set": "time.scale", "value": 0}, {"aim": "path:Things/Card"}, {"frames": 1})",
         true, true, true, "Take the Card", "Things/Toilet", "Things/Card", "Things/Card", "Stones/Pebble1",
         "Things/Toilet"},
        {"the ray follows the view while caught", R"(
            {"set": "RigidBody@Player.isKinematic", "value": true}, {"set": "tag:Player.tag", "value": "Untagged"},
            {"set": "path:Player.rotation", "value": [0, 106, 0]}, {"frames": 1})",
         true, true, true, "Take the Card", "Things/Toilet", "Things/Card", "Things/Card", "Stones/Pebble1",
         "Things/Toilet"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EscapeRun run(std::string(kSetUp) + r.steps);
        ASSERT_TRUE(run.ok()) << run.why();
        const auto& player = run.on<PlayerHandler>("Player");
        // `shown` reads the object's own active flag, so a button counts as shown even if a parent
        // were hidden.
        EXPECT_EQ(run.shown("Canvas/PickUp"), r.take);
        EXPECT_EQ(run.shown("Canvas/PerformTask"), r.use);
        EXPECT_EQ(run.shown("Canvas/StonePickUp"), r.stone);
        EXPECT_EQ(run.on<Label>("Canvas/Hint").text, r.hint);
        EXPECT_EQ(pathOf(player.secondaryItem), r.secondaryItem);
        EXPECT_EQ(pathOf(player.interactableObjects), r.interactable);
        EXPECT_EQ(pathOf(player.currentObjectInHand), r.inHand);
        EXPECT_EQ(pathOf(player.CurrentStone), r.currentStone);
        // Read from the manager in the scene, to check that the look-at ray passes its target on
        // to it.
        EXPECT_EQ(pathOf(run.on<GameManager>("GameManager").secondaryInterctableObject), r.gmSecondary);
    }
}

// One black ray a frame in the debug-ray view, as long as the ray's reach.
TEST(LookAt, DrawsOneBlackDebugRayAFrame) {
    // A frame is played first, with the view still off, so the three frames counted come after the
    // scene has started.
    EscapeRun run(R"({"frames": 1})");
    ASSERT_TRUE(run.ok()) << run.why();
    DebugRays& view = run.world.service<Physics>()->debugRays();
    view.setEnabled(true);
    for (int frame = 0; frame < 3; ++frame) {
        run.world.step(1.0 / 60);
        // Exactly one after each step: rays of earlier frames do not pile up. The view takes in
        // rays from the whole world, the teacher's too, so this also relies on the teacher casting
        // none in these frames. It is an ASSERT because the next lines read element 0.
        ASSERT_EQ(view.rays().size(), 1u);
        EXPECT_EQ(view.rays()[0].colour, (Colour{0, 0, 0, 1}));
        EXPECT_NEAR(length(view.rays()[0].direction), 4, 1e-4);
    }
    view.setEnabled(false);
}

// The volume the player leaves last says its area; the route follows it.
TEST(LookAt, LeavingAnAreaVolumeSwitchesTheAreaAndTheRoute) {
    struct Row {
        const char* what;
        std::string steps;
        bool onTop, onBottom;
        // The teacher's current patrol route: 0 goes with the bottom area and 1 with the top.
        int route;
    };
    // Puts the player inside a volume for two frames and then back at the start for two, so that
    // both the entering and the leaving are noticed. The steps come without a trailing comma;
    // callers join them with ",".
    auto through = [](const char* area) {
        return std::string(R"({"teleport": "tag:Player", "to": )") + area + R"(}, {"frames": 2},
            {"teleport": "tag:Player", "to": [0, 0.92, 0]}, {"frames": 2})";
    };
    // The three volumes stand in a row at x = 20 and differ in z. The porch is the one with
    // another tag.
    const std::string top = through("[20, 0.92, 0]"), bottom = through("[20, 0.92, 5]"), porch = through("[20, 0.92, 10]");
    // Play starts in the bottom area on route 0, so leaving the bottom straight away would prove
    // nothing; that row leaves the top first to have something to change back. Leaving the top
    // twice shows that a repeat does not toggle the area. The last row stops inside the volume,
    // where the start's values must still hold.
    const Row rows[] = {
        {"the start", R"({"frames": 1})", false, true, 0},
        {"leaving the top", top, true, false, 1},
        {"leaving the top twice", top + "," + top, true, false, 1},
        {"then the bottom", top + "," + top + "," + bottom, false, true, 0},
        {"another tag changes nothing", top + "," + porch, true, false, 1},
        {"entering the top alone changes nothing",
         R"({"teleport": "tag:Player", "to": [20, 0.92, 0]}, {"frames": 3})", false, true, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EscapeRun run(r.steps);
        ASSERT_TRUE(run.ok()) << run.why();
        // Both flags are checked because they are separate fields: setting one without clearing
        // the other would leave the player in two areas at once.
        EXPECT_EQ(GameManager::instance->OnTop, r.onTop);
        EXPECT_EQ(GameManager::instance->OnBottom, r.onBottom);
        EXPECT_EQ(EnemyController::instance->currentPatrolPoints, r.route);
    }
}
