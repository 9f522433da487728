/*
 * Drives one prank level from load to exit. At wake the controller publishes itself through
 * Instance and resets the clock; at start it turns the saved level number into an instruction and
 * a set of object switches, and Play then turns on that level's root. Pausing, failing and
 * completing each raise a panel and stop the time scale. Moving to another level is done by
 * writing the store and reloading the scene, so the next controller sets everything up again from
 * the saved number.
 */
#include "levelflow/game_play_ui.h"

#include "levelflow/saved_keys.h"
#include "platform/content/class_check.h"
#include "platform/core/world.h"
#include "prank/crosshair_gui.h"

ph::Ref<GamePlayUI> GamePlayUI::Instance;

// Indexed directly by level number, so the order is the level order: entry 3, for example, is the
// mouse trap level. A shorter list would still compile and leave null entries, which must not be
// turned into the std::string that ShowDlgBar takes.
const char* const GamePlayUI::kInstructions[15] = {
    "Miss Quillon is living in this house, Teach her a lesson that how she treats you in the school but first you have to open her house door.",
    "Miss Quillon is making a very tough exam for tomorrow class by sitting in Lawn, Smash her laptop and save yourself from getting failed.",
    "Miss Quillon is going to call your parents and complain about you, Find her mobile in the upper bedroom",
    "This is sunday and you hav'not scared Miss Quillon yet, Find a Mouse Trap in the Kitchen and put it under the newspaper on the table and Escape from the House through Main Door.",
    "Ruin Miss Quillon party as she ruins your day by failing you in the exam, Scare her in the bathroom, She is taking shower besides her bedroom.",
    "There is a Book Miss Quillon used to study everynight, Go to her study room and stole the book and ruin Miss Quillon Night.",
    "Cut Miss Quillon Dress, which she is going to wear on Party and Ruin her Party.",
    "Ring the Miss Quillon door bell and run as fast as you could.",
    "Ruin Miss Quillon Pizza Party by messing with her Pizza.",
    "Find The Stick from the Lawn and Break the Miss Quillon first floor Tv.",
    "Find The Needle and put it on sofa and enjoy Miss Quillon Reaction when she sit on the Needle.",
    "Ruin Miss Quillon steam bath by putting poisonous gas in her bathroom.",
    "Miss Quillon is afraid of explosives, Find a bomb and see the next instruction.",
    "It's time to Prank Miss Quillon, Find SAW and then you find out what to do with it.",
    "You need money for friend's party and Miss Quillon house is best oppertunity to steal some Money.",
};

// Looks the player up by tag on each call instead of keeping a reference, so callers need no check
// of their own: without a tagged object, or without a CrosshairGUI on it, nothing happens.
void setPlayerLookAt(ph::World& world, bool enabled) {
    if (ph::Object* player = world.findWithTag("Player"))
        if (auto* look = player->getComponent<CrosshairGUI>()) look->setEnabled(enabled);
}

void GamePlayUI::wake() {
    Instance = this;
    world().setTimeScale(1);  // a previous level may have left it at 0
    world().setTargetFrameRate(60);
    // Replaces whatever the scene set in AS. With no audio source on this object the reference is
    // empty, and OnFail and OnComplete then skip their sounds.
    AS = object().getComponent<ph::AudioSource>();
}

void GamePlayUI::start() {
    const int level = world().getInt(saved::Level);
    if (!saved::isPrankLevel(level)) return;  // the empty level: no text, no switches
    // The guard above keeps the index within 0..14, the bounds of the table.
    if (Instruction) Instruction->ShowDlgBar(kInstructions[level]);
    // Levels 4 and 11 differ from the default by switching Frame off, and level 4 also by
    // switching Mobile on. Other cases leave those two objects as the scene has them.
    switch (level) {
    case 3:  // the intro cut-scene brings the player in
        Player->setActive(false);
        PlayerControls->setActive(false);
        break;
    case 4:
        Frame->setActive(false);
        Player->setActive(true);
        PlayerControls->setActive(true);
        Mobile->setActive(true);
        break;
    case 11:
        Frame->setActive(false);
        Player->setActive(true);
        PlayerControls->setActive(true);
        break;
    default:
        Player->setActive(true);
        PlayerControls->setActive(true);
        break;
    }
}

// For the empty level it returns before touching anything, so the instruction panel stays as it
// was.
void GamePlayUI::OnPlay() {
    const int level = world().getInt(saved::Level);
    if (!saved::isPrankLevel(level)) return;
    InstructionPanel->setActive(false);
    // Level 3's player is still off: its cut-scene enables the look-at when it hands over.
    if (level != 3) setPlayerLookAt(world(), true);
    // The level is already known not to be negative, so the cast cannot wrap. A list that is too
    // short or has an empty slot means no root is switched on, and the rest of Play still takes
    // effect.
    if (size_t(level) < Levels.size() && Levels[size_t(level)]) Levels[size_t(level)]->setActive(true);
}

// Panel, look-at and time scale change together here, and OnResume reverses all three; a step
// added to one belongs in the other as well.
void GamePlayUI::OnPause() {
    PausePanel->setActive(true);
    setPlayerLookAt(world(), false);
    world().setTimeScale(0);
}

void GamePlayUI::OnResume() {
    PausePanel->setActive(false);
    setPlayerLookAt(world(), true);
    world().setTimeScale(1);
}

// Leaves the look-at component alone; TimeBar switches it off itself after calling this.
void GamePlayUI::OnFail() {
    world().setTimeScale(0);
    FailPanel->setActive(true);
    if (AS) AS->playOneShot(LevelFailedSFX);  // one-shots play at time scale 0 too
}

// Writes nothing to the store: the saved level moves on in OnNext, so a restart from here loads
// the same level again.
void GamePlayUI::OnComplete() {
    world().setTimeScale(0);
    CompletePanel->setActive(true);
    if (AS) AS->playOneShot(LevelCompleteSFX);
}

// The time scale stays as it is; the menu sets it back to 1 when it starts.
void GamePlayUI::OnHome() { world().loadScene("GUI"); }

void GamePlayUI::OnRestart() {
    world().setTimeScale(1);
    world().reloadScene();
}

void GamePlayUI::OnNext() {
    // With level 13 saved, 14 is written and loaded; with 14 saved nothing changes and the panel
    // stays up.
    if (world().getInt(saved::Level) > 13) return;  // level 14 is the last
    world().setInt(saved::unlock, saved::plusOne(world().getInt(saved::unlock)));
    // Must be written before the reload, because the new scene's components pick their level from
    // this key when they start.
    world().setInt(saved::Level, saved::plusOne(world().getInt(saved::Level)));
    world().reloadScene();  // the new controller sets the time scale back to 1 at its wake
}

// start and the panel operations use these objects without a null test, so a missing one has to be
// reported here.
void GamePlayUI::checkContent(ph::ClassCheck& check) const {
    for (const char* f : {"Player", "PlayerControls", "PausePanel", "FailPanel", "CompletePanel", "Mobile",
                          "InstructionPanel", "Frame"})
        if (!check.target(f)) check.fail(f, "is required: the level controller switches it");
    if (!check.target("Instruction")) check.fail("Instruction", "is required: the bar the level's instruction is typed into");
    // Compares the count alone: an empty slot passes, and OnPlay skips it.
    if (Levels.size() != size_t(saved::kLevelCount))
        check.fail("Levels", "must hold one root for each of the 15 levels, got " + std::to_string(Levels.size()));
}

PH_COMPONENT(GamePlayUI, PH_FIELD(Instance), PH_FIELD(Levels), PH_FIELD(Player), PH_FIELD(PlayerControls),
             PH_FIELD(PausePanel), PH_FIELD(FailPanel), PH_FIELD(CompletePanel), PH_FIELD(Mobile),
             PH_FIELD(InstructionPanel), PH_FIELD(Frame), PH_FIELD(Instruction), PH_FIELD(AS),
             PH_FIELD(LevelCompleteSFX), PH_FIELD(LevelFailedSFX), PH_OP(OnPlay), PH_OP(OnPause), PH_OP(OnResume),
             PH_OP(OnFail), PH_OP(OnComplete), PH_OP(OnHome), PH_OP(OnRestart), PH_OP(OnNext),
             PH_CHECK(checkContent));
