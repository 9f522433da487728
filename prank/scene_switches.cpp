// The delayed-call targets that hand a level to its cut-scene, the trigger zones the
// player walks into, and OnComplete. The calls run on game time (frozen at time scale 0)
// and outlive the player's switching off; only leaving the scene ends them.
#include <cstring>
#include <iterator>

#include "levelflow/saved_keys.h"
#include "platform/core/collider.h"
#include "platform/core/world.h"
#include "prank/prank_step.h"

namespace {

// The delayed-call targets, by the names the rows schedule.
const PrankRow kSceneRows[] = {
    {"CryTeacherBathroom", nullptr, nullptr, 0,
     {PRANK_OFF(Player), PRANK_OFF(PlayerControls), PRANK_OFF(LighterPlayer), PRANK_ON(TeacherCry),
      PRANK_PLAY(CryTeacherSFX), prankLater("OnComplete", 3.5)}},
    {"CryTeacherLawn", nullptr, nullptr, 0,
     {PRANK_OFF(Player), PRANK_OFF(PlayerControls), PRANK_OFF(TeacherWalkingInLawn), PRANK_ON(TeacherCryLawn),
      PRANK_PLAY(CryTeacherSFX), prankLater("OnComplete", 4.5)}},
    {"ThrowPointTextBoxwait", nullptr, nullptr, 0, {PRANK_OFF(ThrowPointTextBox)}},
    {"PlayerMobilewait", nullptr, nullptr, 0,
     {PRANK_OFF(MobilePlayer), PRANK_OFF(Player), PRANK_OFF(PlayerControls), PRANK_ON(SceneLevel5),
      PRANK_OFF(teacherWalkingInCoridor), prankLater("OnComplete", 13)}},
    {"CutDressTextBoxWait", nullptr, nullptr, 0, {PRANK_OFF(CutDressTextBox)}},
    {"Level7Scenewait", nullptr, nullptr, 0,
     {PRANK_ON(Level7Scene), PRANK_OFF(TeacherWalkingCoridorLevel7), PRANK_OFF(Player), PRANK_OFF(PlayerControls),
      prankLater("OnComplete", 13)}},
    {"SceneLevel8", nullptr, nullptr, 0,
     {PRANK_OFF(Player), PRANK_OFF(PlayerControls), PRANK_OFF(TeacherWalkingLevel8), PRANK_OFF(DoorBell),
      PRANK_ON(CutSceneLevel8), prankLater("OnComplete", 13)}},
    {"SceneLevel9wait", nullptr, nullptr, 0,
     {PRANK_OFF(TeacherWalkingLevel9), PRANK_ON(SceneLevel9), PRANK_OFF(Player), PRANK_OFF(PlayerControls),
      prankLater("OnComplete", 13)}},
    {"SceneLevel11", nullptr, nullptr, 0,
     {PRANK_OFF(Player), PRANK_OFF(PlayerControls), PRANK_OFF(TeacherWalkingLevel11), PRANK_ON(LevelScene11),
      prankLater("OnComplete", 13)}},
    {"PlayerGasOFF", nullptr, nullptr, 0,
     {PRANK_OFF(PlayerGas), PRANK_OFF(WhiteSmoke), PRANK_ON(GreenSmoke), PRANK_OFF(PlayerControls), PRANK_OFF(Player),
      PRANK_OFF(TeacherBathTab), PRANK_ON(TeacherScene12), prankLater("OnComplete", 3)}},
    {"BombPickTextBox", nullptr, nullptr, 0, {PRANK_OFF(BombTextBox), PRANK_OFF(UpperKitchenPanTextBox)}},
    {"SceneLevel13", nullptr, nullptr, 0,
     {PRANK_OFF(Player), PRANK_OFF(PlayerControls), PRANK_OFF(TeacherWalkingCoridorLevel13), PRANK_ON(Level13Scene),
      prankLater("OnComplete", 13)}},
    {"SawTextBoxWait", nullptr, nullptr, 0, {PRANK_OFF(SawTextBox)}},
    {"ChairCuttingSawWait", nullptr, nullptr, 0,
     {PRANK_OFF(ChairCuttingSaw), PRANK_OFF(TeacherWalkingLevel14), PRANK_OFF(Player), PRANK_OFF(PlayerControls),
      PRANK_ON(Level14Scene), prankLater("OnComplete", 8)}},
    {"CashTextBoxOff", nullptr, nullptr, 0, {PRANK_OFF(CashTextBox)}},
    // Every completion but level 3's (its outro ends the level itself) leaves the main
    // door openable in every later level.
    {"OnComplete", nullptr, nullptr, 0,
     {PRANK_OFF(PlayerControls), PRANK_OFF(Player), prankKey(saved::maindoorunlock, 2), prankComplete()}},
};

// The zones, by the tag of the collider entered; each is inactive until its item is taken.
const PrankRow kZoneRows[] = {
    {"playeroutforscene4", nullptr, nullptr, 0,  // the outro of level 3 takes over
     {PRANK_ON(Scene4), PRANK_OFF(Scene3), PRANK_OFF(Player), PRANK_OFF(PlayerControls)}},
    {"throwmobile", nullptr, nullptr, 0, {PRANK_RAISE(ThrowMobile)}},
    {"homeoutpoint", nullptr, nullptr, 0,
     {PRANK_ON(Level6Scene), PRANK_OFF(TeacherWalkingLibrary), PRANK_OFF(Player), PRANK_OFF(PlayerControls),
      prankLater("OnComplete", 10)}},
    {"cashoutpoint", nullptr, nullptr, 0, {prankLater("OnComplete", 1)}},
};

}  // namespace

void CrosshairGUI::runScene(const char* op) {
    for (const PrankRow& r : kSceneRows)
        if (std::strcmp(r.name, op) == 0) return runSteps(r.name, r.steps.data(), r.steps.size());
}

void CrosshairGUI::DoorAnimOff() {}  // nothing schedules it; kept for the content that names it
void CrosshairGUI::CryTeacherBathroom() { runScene("CryTeacherBathroom"); }
void CrosshairGUI::CryTeacherLawn() { runScene("CryTeacherLawn"); }
void CrosshairGUI::ThrowPointTextBoxwait() { runScene("ThrowPointTextBoxwait"); }
void CrosshairGUI::PlayerMobilewait() { runScene("PlayerMobilewait"); }
void CrosshairGUI::CutDressTextBoxWait() { runScene("CutDressTextBoxWait"); }
void CrosshairGUI::Level7Scenewait() { runScene("Level7Scenewait"); }
void CrosshairGUI::SceneLevel8() { runScene("SceneLevel8"); }
void CrosshairGUI::SceneLevel9wait() { runScene("SceneLevel9wait"); }
void CrosshairGUI::SceneLevel11() { runScene("SceneLevel11"); }
void CrosshairGUI::PlayerGasOFF() { runScene("PlayerGasOFF"); }
void CrosshairGUI::BombPickTextBox() { runScene("BombPickTextBox"); }
void CrosshairGUI::SceneLevel13() { runScene("SceneLevel13"); }
void CrosshairGUI::SawTextBoxWait() { runScene("SawTextBoxWait"); }
void CrosshairGUI::ChairCuttingSawWait() { runScene("ChairCuttingSawWait"); }
void CrosshairGUI::CashTextBoxOff() { runScene("CashTextBoxOff"); }
void CrosshairGUI::OnComplete() { runScene("OnComplete"); }

// Every row whose tag matches; re-entering a zone runs its row again.
void CrosshairGUI::onTriggerEnter(ph::Collider& other) {
    const std::string& tag = other.object().tag();
    for (const PrankRow& r : kZoneRows)
        if (tag == r.name) runSteps(r.name, r.steps.data(), r.steps.size());
}
