// Each level's prank played through on the rooms fixture, as a player: aim, the E and F
// keys, walking into a zone; what the store, the speakers and the objects show, and when
// the level completes.
#include <gtest/gtest.h>

#include "prank/crosshair_gui.h"
#include "tests/prank/prank_rooms.h"

using namespace ph;
using namespace ph::test;

namespace {

using Lines = std::vector<std::string>;

// A press with the target in view, then a look at nothing (the flags drop), as a player
// sweeping from one thing to the next.
std::string press(const char* key, const std::string& tag) {
    // The frame after the aim lets the look-at raise the target's flag before the key goes down.
    // The frame between key down and key up lets the press be seen, and the last one lets the look
    // at the sky take effect before the next step. The text ends in a comma, so fragments can be
    // joined with + and more steps must follow.
    return R"({"aim": "tag:)" + tag + R"("}, {"frames": 1}, {"key": ")" + key + R"("}, {"frames": 1}, {"key": ")" + key +
           R"(", "held": false}, {"aim": "path:Sky"}, {"frames": 1},)" "\n";
}
std::string take(const std::string& tag) { return press("E", tag); }
std::string use(const std::string& tag) { return press("F", tag); }
// The argument is spliced in as raw JSON, so it has to be a position such as "[20, 1, 0]" and not
// a tag. The player is teleported there, then two frames run before the next step.
std::string enter(const std::string& zone) {
    return R"({"teleport": "tag:Player", "to": )" + zone + R"(}, {"frames": 2},)" "\n";
}
const std::string kZone = "[20, 1, 0]";  // where each level's first zone sits

// Repeated writes stay in the list and their order counts: level 0 expects "maindoorunlock=2"
// twice. Values are cut to whole numbers, so a stored 2.0 reads "maindoorunlock=2".
Lines storeLines(const GameRun& run) {
    Lines out;
    // Writes logged at frame 0 are left out, so the rows list only what the level itself stores
    // once it is running.
    for (auto& e : run.events("store"))
        if (e.find("frame")->asNumber() > 0)
            out.push_back(e.find("key")->asString() + "=" + std::to_string(int(e.find("value")->asNumber())));
    return out;
}

// Takes every sound of the run, with no filter on frame. The source is part of the text, so the
// bell rung on Levels/Level7/Ringing differs from the same clip played on the player.
Lines soundLines(const GameRun& run) {
    Lines out;
    for (auto& e : run.events("sound")) out.push_back(e.find("clip")->asString() + "@" + e.find("source")->asString());
    return out;
}

// Frames from the last press (a button's click) or, for a zone, the last delayed call
// scheduled, to the time scale's 0; -1 when it never goes to 0.
int framesToComplete(const GameRun& run, bool zone) {
    // A negative "to" means the time scale has not reached 0 yet. "delayed" keeps the last count
    // seen, so that a rise can be told from a fall.
    double from = -1, to = -1, delayed = 0;
    for (auto& e : run.events()) {
        const std::string ev = e.find("event")->asString();
        const double frame = e.find("frame")->asNumber();
        // Once the first 0 is found, later events must not move either end of the span.
        if (to >= 0) break;
        // Each click overwrites the one before, so the last press counts: clicks at frames 100 and
        // 130 with the time scale at 0 on frame 220 give 90.
        if (!zone && ev == "ui" && e.find("action")->asString() == "click") from = frame;
        if (zone && ev == "watch" && e.find("expr")->asString() == "engine.delayed") {
            // Only a rise in the count marks a call being scheduled; a fall is a call that has
            // left the queue. Going 0 to 1 at frame 40 sets the start, and 1 to 0 at frame 100
            // leaves it, so a stop at frame 100 gives 60. The comparison has to come before
            // "delayed" is updated.
            if (e.find("value")->asNumber() > delayed) from = frame;
            delayed = e.find("value")->asNumber();
        }
        if (ev == "timescale" && e.find("value")->asNumber() == 0) to = frame;
    }
    return to < 0 ? -1 : int(to - from);
}

// The rows fill these fields by position, so a new or moved field means changing every row. Level
// 3 has no row because it hands over to its outro and does not complete this way.
struct Chain {
    int level;
    std::string steps;
    // Picks how framesToComplete finds its start. Level 2 walks into a zone midway but ends on a
    // button, so it is false there.
    bool zone;      // the last step is walking into a zone
    Lines store;    // written after the load, in order
    Lines sounds;   // clip@source, in order
    std::string after;  // expects once the level is complete
    // Compared exactly, so one frame of drift fails the row: 90 is 1.5 s, 858 is 14.3 s.
    int frames;     // from the last press or zone entry to the complete panel, at 60 fps
};

// Takes the bare object path and adds the "path:" prefix and ".active" itself.
std::string is(const std::string& path, bool active) { return expect("path:" + path + ".active", active ? "true" : "false"); }

}  // namespace

TEST(PrankChains, EveryLevelPlayedThroughCompletesOnTime) {
    const std::string L = "Levels/Level";
    // The end state shared by every row: player and controls off, complete panel on. It is checked
    // after the row's own expects.
    const std::string done = is("Player", false) + is("Canvas/PlayerControls", false) + is("Canvas/CompletePanel", true);
    const Chain chains[] = {
        {0, take("key") + use("maindoor"), false,
         {"Gas=0", "maindoorunlock=1", "maindoorunlock=2", "maindoorunlock=2"},
         {"sounds/Pickup@Player", "sounds/Door@Player", "sounds/Door@Player", "sounds/Complete@GameController"},
         is(L + "0/Key", false) + is(L + "0/HandKey", false) + expect("AnimationController@Doors/Door_maindoor.enabled", "true"), 90},
        {1, use("hammerdraw") + take("hammer") + use("laptop"), false, {"Gas=0", "Hammer=1", "maindoorunlock=2"},
         {"sounds/Pickup@Player", "sounds/Pickup@Player", "sounds/Smash@Player", "sounds/Cry@Player",
          "sounds/Complete@GameController"},
         is(L + "1/Hammer", false) + is(L + "1/HandHammer", true) + is(L + "1/Shock", true) + is(L + "1/TeacherCry", true) +
             is(L + "1/TeacherWalking", false),
         450},
        {2, use("drawer") + take("mobile") + enter(kZone) + use("drawer"), false, {"Gas=0", "maindoorunlock=2"},
         {"sounds/Pickup@Player", "sounds/Pickup@Player", "sounds/Pickup@Player", "sounds/Complete@GameController"},
         is(L + "2/Phone", false) + is(L + "2/HandPhone", false) + is(L + "2/CutScene", true) +
             is(L + "2/TeacherWalking", false) + is("Canvas/Boxes/ThrowPointTextBox", false) + expect("CrosshairGUI.ThrowMobile", "true"),
         858},
        {4, take("scredriver") + use("bathroomdoor") + take("lighter") + use("bathroomblind"), false,
         {"Gas=0", "bathroomdoorunlock=1", "lighter=1", "maindoorunlock=2"},
         {"sounds/Pickup@Player", "sounds/Door@Player", "sounds/Pickup@Player", "sounds/Pickup@Player", "sounds/Cry@Player",
          "sounds/Complete@GameController"},
         is(L + "4/HandScrewdriver", false) + is(L + "4/HandLighter", false) + is(L + "4/Fire", true) +
             is(L + "4/TeacherCry", true),
         270},
        {5, take("book") + enter(kZone), true, {"Gas=0", "maindoorunlock=2"},
         {"sounds/Pickup@Player", "sounds/Complete@GameController"},
         is(L + "5/HandBook", true) + is(L + "5/CutScene", true) + is(L + "5/TeacherWalking", false), 600},
        {6, take("scissor") + use("cupboarddoor") + use("dress"), false, {"Gas=0", "maindoorunlock=2"},
         {"sounds/Pickup@Player", "sounds/Pickup@Player", "sounds/Pickup@Player", "sounds/Complete@GameController"},
         is(L + "6/Cupboards", true) + is(L + "6/Dress", false) + is(L + "6/CutDress", true) + is(L + "6/CutScene", true) +
             is("Canvas/Boxes/CutDressTextBox", false),
         900},
        {7, use("bell"), false, {"Gas=0", "maindoorunlock=2"},
         {"sounds/Pickup@Player", "sounds/Bell@Levels/Level7/Ringing", "sounds/Complete@GameController"},
         is(L + "7/Ringing", false) + is(L + "7/CutScene", true) + is(L + "7/TeacherWalking", false), 960},
        {8, use("pizza"), false, {"Gas=0", "maindoorunlock=2"}, {"sounds/Pickup@Player", "sounds/Complete@GameController"},
         is(L + "8/CutScene", true) + is(L + "8/TeacherWalking", false), 930},
        {9, take("stick") + use("breaktv"), false, {"Gas=0", "maindoorunlock=2"},
         {"sounds/Pickup@Player", "sounds/Pickup@Player", "sounds/Complete@GameController"},
         is(L + "9/Stick", false) + is(L + "9/BrokenTv", true), 150},
        {10, take("needle") + use("sofapinpoint"), false, {"Gas=0", "maindoorunlock=2"},
         {"sounds/Pickup@Player", "sounds/Pickup@Player", "sounds/Complete@GameController"},
         is(L + "10/HandNeedle", false) + is(L + "10/SofaSpot", false) + is(L + "10/SofaNeedle", true) +
             is(L + "10/CutScene", true),
         960},
        {11, take("gas") + use("bathroomblindlevel12"), false, {"Gas=0", "Gas=1", "maindoorunlock=2"},
         {"sounds/Pickup@Player", "sounds/Pickup@Player", "sounds/Complete@GameController"},
         is(L + "11/HandGas", false) + is(L + "11/Steam", false) + is(L + "11/PoisonGas", true) +
             is(L + "11/TeacherInTub", false) + is(L + "11/TeacherReaction", true),
         240},
        {12, take("bomb") + use("kitchenplantpoint") + take("upperkitchenpan") + use("panpoint"), false,
         {"Gas=0", "maindoorunlock=2"},
         {"sounds/Pickup@Player", "sounds/Pickup@Player", "sounds/Pickup@Player", "sounds/Pickup@Player",
          "sounds/Complete@GameController"},
         is(L + "12/PlantedBomb", true) + is(L + "12/HandPan", false) + is(L + "12/PlacedPan", true) +
             is(L + "12/CutScene", true) + is("Canvas/Boxes/BombTextBox", false) + is("Canvas/Boxes/UpperKitchenPanTextBox", false),
         1020},
        {13, take("roomsaw") + use("chaircuttingpoint"), false, {"Gas=0", "maindoorunlock=2"},
         {"sounds/Pickup@Player", "sounds/Pickup@Player", "sounds/Complete@GameController"},
         is(L + "13/CuttingSaw", false) + is(L + "13/CutScene", true) + is("Canvas/Boxes/SawTextBox", false), 720},
        {14, take("cash") + R"({"seconds": 4},)" "\n" + enter(kZone), true, {"Gas=0", "maindoorunlock=2"},
         {"sounds/Pickup@Player", "sounds/Complete@GameController"},
         is(L + "14/HandCash", true) + is("Canvas/Boxes/CashTextBox", false), 60},
    };
    for (const Chain& c : chains) {
        // This flag belongs to the class and not to a run, so it is set again before each level to
        // give every row the same start.
        CrosshairGUI::MainDoorText = true;
        // The watch comes first so that the log holds each change of the delayed-call count, which
        // framesToComplete needs for zones. The 30 s timeout leaves room for the longest row, 1020
        // frames or 17 s; a longer chain would need more. One more frame runs after the time scale
        // reaches 0, before the expects are read.
        GameRun run = playRooms(c.level, R"({"watch": "engine.delayed"},)" "\n" + c.steps +
                                             R"({"until": "time.scale", "equals": 0, "timeout": 30}, {"frames": 1},)" "\n" +
                                             c.after + done);
        // Covers the expects inside the script, while the three checks below compare the event
        // log. None of them ends the test, so one failing level still lets the others run, and the
        // message names the level.
        EXPECT_TRUE(run.ok()) << "level " << c.level << ": " << run.why();
        EXPECT_EQ(storeLines(run), c.store) << "level " << c.level;
        EXPECT_EQ(soundLines(run), c.sounds) << "level " << c.level;
        EXPECT_EQ(framesToComplete(run, c.zone), c.frames) << "level " << c.level;
    }
}
