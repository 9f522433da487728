// The pick-up and action buttons: each press runs its rows top to bottom, every row
// whose flag (raised by the look-at) is up, and clears nothing. Rows that animate can
// be repeated: the sound plays again, the animation does not restart.
#include <iterator>

#include "levelflow/game_play_ui.h"
#include "levelflow/saved_keys.h"
#include "platform/anim/animation_controller.h"
#include "platform/audio/audio.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "prank/prank_step.h"

namespace {

using G = CrosshairGUI;

// Turns panpoint into tag "panpoint" for the warnings, so a tag reads differently from the field
// names that other steps hand to warnOnce.
std::string tagText(const char* tag) { return std::string("tag \"") + tag + "\""; }

// K1..K15.
const PrankRow kPickUpRows[] = {
    {"K1", &G::PickKey, nullptr, 0,
     {PRANK_PLAY(PickupSFX), PRANK_OFF(KeyToFind), PRANK_ON(PlayerHandKey), PRANK_RAISE(PlayerKey), prankKeyInHand(),
      prankKey(saved::maindoorunlock, 1)}},
    {"K2", &G::Hammer, nullptr, 0,
     {PRANK_PLAY(PickupSFX), PRANK_OFF(DrawHammer), PRANK_ON(PlayerHammer), prankKey(saved::Hammer, 1)}},
    {"K3", &G::MouseTrap, nullptr, 0,
     {PRANK_PLAY(PickupSFX), PRANK_OFF(MouseTrapKitchen), PRANK_ON(MouseTrapFP), PRANK_ON(MouseTraponTableDetector)}},
    {"K4", &G::Mobile, nullptr, 0,
     {PRANK_PLAY(PickupSFX), PRANK_OFF(MobileDrawer), PRANK_ON(MobilePlayer), PRANK_ON(ThrowPointTextBox),
      PRANK_ON(ThrowPoint), prankLater("ThrowPointTextBoxwait", 4)}},
    {"K5", &G::ScrewDriver, nullptr, 0,
     {PRANK_PLAY(PickupSFX), PRANK_OFF(ScrewDriverTable), PRANK_ON(ScrewDriverPlayer),
      prankKey(saved::bathroomdoorunlock, 1)}},
    {"K6", &G::Lighter, nullptr, 0,
     {PRANK_PLAY(PickupSFX), PRANK_OFF(LighterKitchen), PRANK_ON(LighterPlayer), prankKey(saved::lighter, 1)}},
    {"K7", &G::Book, nullptr, 0,
     {PRANK_PLAY(PickupSFX), PRANK_OFF(ShelveBook), PRANK_ON(PlayerBook), PRANK_ON(HomeOutPoint)}},
    {"K8", &G::Scissor, nullptr, 0,
     {PRANK_PLAY(PickupSFX), PRANK_OFF(ShelveScissor), PRANK_ON(PlayerScissor), PRANK_ON(RoomCupboards),
      PRANK_ON(CutDressTextBox), prankLater("CutDressTextBoxWait", 4)}},
    {"K9", &G::Stick, nullptr, 0,
     {PRANK_PLAY(PickupSFX), PRANK_OFF(LawnStick), PRANK_ON(PlayerStick), PRANK_ON(BreakTVObject)}},
    {"K10", &G::Needle, nullptr, 0,
     {PRANK_PLAY(PickupSFX), PRANK_OFF(RoomNeedle), PRANK_ON(PlayerNeedle), PRANK_ON(SofaPinPointSFX)}},
    {"K11", &G::Gas, nullptr, 0,
     {PRANK_PLAY(PickupSFX), PRANK_OFF(TableGas), PRANK_ON(PlayerGas), prankKey(saved::Gas, 1)}},
    {"K12", &G::Bomb, nullptr, 0,
     {PRANK_PLAY(PickupSFX), PRANK_OFF(TableBomb), PRANK_ON(PlayerBomb), PRANK_ON(BombTextBox),
      PRANK_ON(KitchenPlantPointSFX), prankLater("BombPickTextBox", 4)}},
    {"K13", &G::KitchenPan, nullptr, 0,
     {PRANK_PLAY(PickupSFX), PRANK_OFF(UpperKitchenPan), PRANK_ON(PlayerHandPan), prankCollider("panpoint")}},
    {"K14", &G::RoomSaw, nullptr, 0,
     {PRANK_PLAY(PickupSFX), PRANK_OFF(SawInTehRoom), PRANK_ON(PlayerHandSaw), PRANK_ON(SawTextBox),
      PRANK_ON(ChairCuttingPoint), prankLater("SawTextBoxWait", 4)}},
    {"K15", &G::Cash, nullptr, 0,
     {PRANK_PLAY(PickupSFX), PRANK_OFF(RoomCash), PRANK_ON(PlayerCash), PRANK_ON(CashOutPoint), PRANK_ON(CashTextBox),
      prankLater("CashTextBoxOff", 3)}},
};

// A1..A32. A1 and A8 read "maindoorunlock" when they are tested, so in level 0 A1's
// 2 lets A8 open the door a second time in the same press (the door sound twice).
const PrankRow kActionRows[] = {
    {"A1", &G::MainDoorAnim, saved::maindoorunlock, 1,
     {prankOpenDoor("maindoor"), prankKey(saved::maindoorunlock, 2), PRANK_OFF(PlayerHandKey),
      prankLater("OnComplete", 1.5)}},
    {"A2", &G::BathroomDoorAnim, nullptr, 0,
     {prankOpenDoor("bathroomdoor"), PRANK_OFF(ScrewDriverPlayer), PRANK_ON(LighterKitchen)}},
    {"A3", &G::TercDoorAnim, nullptr, 0, {prankOpenDoor("tercdoor")}},
    {"A4", &G::ThrowLighter, nullptr, 0,
     {PRANK_PLAY(PickupSFX), prankAnimate("throwlighter"), PRANK_ON(Fire), PRANK_OFF(PlayerControls),
      prankLater("CryTeacherBathroom", 1)}},
    {"A5", &G::HammerDraw, nullptr, 0, {PRANK_PLAY(PickupSFX), prankAnimate("hammerdraw")}},
    {"A6", &G::Hammer, nullptr, 0,  // the hammer taken with the action button, as K2
     {PRANK_PLAY(PickupSFX), PRANK_OFF(DrawHammer), PRANK_ON(PlayerHammer), prankKey(saved::Hammer, 1)}},
    {"A7", &G::SmashHammer, nullptr, 0,
     {PRANK_PLAY(SmashLaptopSFX), prankAnimate("hammerplayer"), PRANK_ON(LaptopShock), prankLater("CryTeacherLawn", 3)}},
    {"A8", &G::OnlyMainDoor, saved::maindoorunlock, 2, {prankOpenDoor("maindoor")}},
    {"A9", &G::MouseTrapOnTable, nullptr, 0,
     {PRANK_PLAY(PickupSFX), PRANK_OFF(MouseTrapFP), PRANK_ON(MouseTrapTable), PRANK_OFF(MouseTraponTableDetector),
      prankCollider("newspaper")}},
    {"A10", &G::Newspaper, nullptr, 0,
     {PRANK_PLAY(PickupSFX), PRANK_OFF(MouseTrapTable), prankAnimate("newspaper"), PRANK_ON(PlayerOutForScene4)}},
    {"A11", &G::Drawer, nullptr, 0, {PRANK_PLAY(PickupSFX), prankAnimate("drawer")}},
    {"A12", &G::ThrowMobile, nullptr, 0,
     {PRANK_PLAY(PickupSFX), prankAnimate("mobileplayer"), prankLater("PlayerMobilewait", 1.3)}},
    {"A13", &G::CupboardDoor, nullptr, 0, {PRANK_PLAY(PickupSFX), prankAnimate("cupboarddoor")}},
    {"A14", &G::Dress, nullptr, 0,
     {PRANK_PLAY(PickupSFX), prankAnimate("scissorplayer"), PRANK_OFF(RealDress), PRANK_ON(CutDress),
      prankLater("Level7Scenewait", 2)}},
    {"A15", &G::Bell, nullptr, 0,
     {PRANK_PLAY(PickupSFX), PRANK_ON(DoorBell), prankAnimate("bell"), prankLater("SceneLevel8", 3)}},
    {"A16", &G::Pizza, nullptr, 0, {PRANK_PLAY(PickupSFX), prankAnimate("pizza"), prankLater("SceneLevel9wait", 2.5)}},
    {"A17", &G::BreakTV, nullptr, 0,
     {PRANK_PLAY(PickupSFX), prankAnimate("playerstick"), PRANK_ON(Broken), prankLater("OnComplete", 2.5)}},
    {"A18", &G::SofaPinPoint, nullptr, 0,
     {PRANK_PLAY(PickupSFX), PRANK_OFF(PlayerNeedle), PRANK_OFF(SofaPinPointSFX), PRANK_ON(SofaNeedle),
      prankLater("SceneLevel11", 3)}},
    {"A19", &G::PlayerGasAnim, nullptr, 0,
     {PRANK_PLAY(PickupSFX), prankAnimate("playergas"), prankLater("PlayerGasOFF", 1)}},
    {"A20", &G::KitchenPlantPoint, nullptr, 0,
     {PRANK_PLAY(PickupSFX), PRANK_OFF(PlayerBomb), PRANK_OFF(KitchenPlantPointSFX), PRANK_ON(KitchenBomb),
      PRANK_ON(UpperKitchenPanTextBox), PRANK_ON(UpperKitchenPan), prankLater("BombPickTextBox", 4)}},
    {"A21", &G::PanPoint, nullptr, 0,
     {PRANK_PLAY(PickupSFX), PRANK_OFF(PlayerHandPan), PRANK_ON(LowerKitchenPan), prankLater("SceneLevel13", 4)}},
    {"A22", &G::ChairCut, nullptr, 0,
     {PRANK_PLAY(PickupSFX), PRANK_OFF(PlayerHandSaw), PRANK_OFF(ChairCuttingPoint), PRANK_ON(ChairCuttingSaw),
      prankLater("ChairCuttingSawWait", 4)}},
    {"A23", &G::Door1, nullptr, 0, {prankOpenDoor("door1")}},
    {"A24", &G::Door2, nullptr, 0, {prankOpenDoor("door2")}},
    {"A25", &G::Door3, nullptr, 0, {prankOpenDoor("door3")}},
    {"A26", &G::Door4, nullptr, 0, {prankOpenDoor("door4")}},
    {"A27", &G::Door5, nullptr, 0, {prankOpenDoor("door5")}},
    {"A28", &G::Door6, nullptr, 0, {prankOpenDoor("door6")}},
    {"A29", &G::Door7, nullptr, 0, {prankOpenDoor("door7")}},
    {"A30", &G::Door8, nullptr, 0, {prankOpenDoor("door8")}},
    {"A31", &G::Door9, nullptr, 0, {prankOpenDoor("door9")}},
    {"A32", &G::Door10, nullptr, 0, {prankOpenDoor("door10")}},
};

}  // namespace

// The row count comes from the array itself, so a row added to the table runs without another edit
// here. Rows are not exclusive: with two flags up, one press runs both rows.
void CrosshairGUI::PickUp() { runRows(kPickUpRows, std::size(kPickUpRows)); }

// Row order is part of the behaviour. With maindoorunlock at 1 and both door flags up, A1 writes 2
// and A8, tested after it, passes. Were A8 placed above A1, it would read 1 and be skipped for
// that press.
void CrosshairGUI::PerformAction() { runRows(kActionRows, std::size(kActionRows)); }

// Each row is tested when its turn comes, so an earlier row's key counts.
void CrosshairGUI::runRows(const PrankRow* rows, size_t count) {
    for (size_t k = 0; k < count; ++k) {
        const PrankRow& r = rows[k];
        // A null flag lets the row through to the key test. The flag is a pointer to member, so it
        // is read from this object at this moment and not copied into the table.
        if (r.flag && !(this->*r.flag)) continue;
        // The key must equal keyValue exactly; a higher value does not count. Once maindoorunlock
        // is 2, A1, which wants 1, is skipped and A8, which wants 2, can run. A row without a key
        // skips this test.
        if (r.key && world().getInt(r.key) != r.keyValue) continue;
        runSteps(r.name, r.steps.data(), r.steps.size());
    }
}

// Carries out one row's steps in order. A step whose object, tag, component or clip is missing is
// logged and passed over, and the rest still run: if K13 finds no panpoint, the pan has already
// moved to the hand. Each kind reads only the members its macro or helper filled in, so a step
// built by hand must set the pointer its kind uses, because a null member pointer may not be
// dereferenced.
void CrosshairGUI::runSteps(const char* row, const PrankStep* steps, size_t count) {
    using K = PrankStep::Kind;
    for (size_t k = 0; k < count; ++k) {
        const PrankStep& s = steps[k];
        // There is no default case, so a kind added to the enum does nothing until it gets a case
        // here.
        switch (s.kind) {
        case K::Play:
            play(this->*s.clip, row, s.name);
            break;
        case K::On:
        case K::Off:
            // One body serves both kinds: the comparison gives true for On and false for Off. The
            // reference is tested first because a scene may leave the field unset.
            if (const ph::ObjectRef& o = this->*s.object) o->setActive(s.kind == K::On);
            else warnOnce(s.name, row, "is not set; step skipped");
            break;
        case K::Raise:
            this->*s.flag = true;
            break;
        case K::Key:
            // The write counts at once, which is how a later row of the same press sees it when
            // runRows reads the key.
            world().setInt(s.name, s.value);
            break;
        case K::Animate:
        case K::OpenDoor:
            // Only active objects are found, so an On step that brings up the tagged object has to
            // stand before this one in its row.
            if (ph::Object* o = tagged(s.name, row)) {
                if (auto* anim = o->getComponent<ph::AnimationController>()) {
                    // The motion is started by enabling the component, not by writing a parameter,
                    // so DoorController's isOpen is not changed by these steps.
                    anim->setEnabled(true);  // already enabled: nothing restarts
                    // The door sound sits inside the branch that found a controller, so a door
                    // that cannot move stays silent.
                    if (s.kind == K::OpenDoor) play(DoorSFX, row, "DoorSFX");
                } else {
                    warnOnce(tagText(s.name), row,
                             "(" + o->path() + ") has no AnimationController; step skipped");
                }
            }
            break;
        case K::Collider:
            if (ph::Object* o = tagged(s.name, row)) {
                if (auto* box = o->getComponent<ph::BoxCollider>()) box->setEnabled(true);
                else warnOnce(tagText(s.name), row, "(" + o->path() + ") has no BoxCollider; step skipped");
            }
            break;
        case K::Later:
            // This only schedules the call and the loop goes on without waiting: K4 shows its text
            // box now, and ThrowPointTextBoxwait comes 4 s later. The operation is given as a
            // string, so the compiler does not catch a misspelt name.
            invoke(s.name, s.seconds);  // fires with the player switched off too
            break;
        case K::KeyInHand:
            // This needs a kind of its own because Raise can only write true.
            MainDoorText = false;
            break;
        case K::Complete:
            // Completes the level at once, whereas A1 and A17 schedule an operation named
            // OnComplete 1.5 and 2.5 s ahead.
            if (GamePlayUI::Instance) GamePlayUI::Instance->OnComplete();
            else warnOnce(s.name, row, "is none: no level controller to complete");
            break;
        }
    }
}

// A source on an inactive object plays nothing: once the cut-scene has switched the
// player off (the crying teacher), the clip plays detached, at AS's volume.
void CrosshairGUI::play(const ph::AudioClipRef& clip, const char* row, const char* field) {
    // A missing clip is logged under its own field name and a missing source under AS. Either way
    // only the sound is lost, as runSteps goes on with the next step.
    if (!clip) return warnOnce(field, row, "is not set; nothing plays");
    if (!AS) return warnOnce("AS", row, "is none: no AudioSource on the player; nothing plays");
    if (AS->object().activeInHierarchy()) {
        AS->playOneShot(clip);
    } else if (auto* audio = world().service<ph::Audio>()) {
        // The detached clip does not go through the source, so the volume and path are passed
        // along by hand. AS must still exist here, even though its object is inactive.
        audio->playOneShot(clip, AS->volume, AS->object().path());
    }
}

// The active object with the tag, or null with one line per tag per load.
ph::Object* CrosshairGUI::tagged(const char* tag, const char* row) {
    // The search is made anew for each step, so it sees what earlier steps switched on or off.
    ph::Object* o = world().findWithTag(tag);
    if (!o) warnOnce(tagText(tag), row, "is on no active object; step skipped");
    // Callers must test for null but need not log it, since the warning has been given here.
    return o;
}
