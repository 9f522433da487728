/*
 * Runs the rules of the escape: taking an item sets a flag on the player and shows its model, and
 * a task tests that flag, changes the scene and clears it. Two tables pair object kinds with those
 * flags, so a pick-up or an attempt is a search for the matching row. Three tasks also set flags
 * of the manager itself, which together enable the exit door; the code panel ends the game
 * instead. The rest switches HUD panels, counts stones and, in the retry, puts player, HUD and
 * teacher back in play. The HUD is reached through UIManager::instance, which must be set before
 * start runs.
 */
#include "escape/game_manager.h"

#include <cstdint>

#include "chase/enemy_controller.h"
#include "escape/component_of.h"
#include "escape/ui_manager.h"
#include "frontend/monetisation_script.h"
#include "platform/content/class_check.h"
#include "platform/core/collider.h"
#include "platform/core/highlight_effect.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

ph::Ref<GameManager> GameManager::instance;

using PH = PlayerHandler;

// Columns: the kind, the player's flag, the model shown in hand, and the time passed to the
// task-complete panel, where 0 means no panel. Flag and model are both set or both null, since
// PickUpObjects tests only the flag before it uses the two.
const GameManager::ItemRow GameManager::kItems[11] = {
    {ObjectType::FlashLight, &PH::has_FlashLight, &PH::gb_FlashLight, 0},
    {ObjectType::Battery, &PH::has_Batteries, &PH::gb_Torch, 0},
    {ObjectType::Plunger, &PH::has_Plunger, &PH::gb_Plunger, 0.5f},
    {ObjectType::SilverKey, &PH::has_SilverKey, &PH::gb_SilverKey, 0.5f},
    {ObjectType::GoldenKey, &PH::has_GoldenKey, &PH::gb_GoldenKey, 0.5f},
    {ObjectType::ScrollPaper, &PH::has_ScrollPaper, &PH::gb_ScrollPaper, 0.5f},
    {ObjectType::Gear, &PH::has_Gear, &PH::gb_Gear, 0.5f},
    {ObjectType::Boltcutter, &PH::has_BoltCutter, &PH::gb_boltCutter, 0.5f},
    {ObjectType::Axe, &PH::has_Axe, &PH::gb_Axe, 0.5f},
    {ObjectType::Card, &PH::has_Card, &PH::gb_Card, 0.5f},
    {ObjectType::SlingShot, nullptr, nullptr, 0},
};

// Columns: the kind, the flag needed, a second flag or null, the effects, the panel time, whether
// the exit door is checked afterwards, and whether the task wins the game. The first flag must not
// be null: it is read untested. The three rows with the exit check are those whose effects set
// GearBox, Plank or ElectricBox.
const GameManager::TaskRow GameManager::kTasks[9] = {
    {ObjectType::FirstDoor, &PH::has_Batteries, &PH::has_FlashLight, &GameManager::taskFirstDoor, 1, false, false},
    {ObjectType::Toilet, &PH::has_Plunger, nullptr, &GameManager::taskToilet, 0.5f, false, false},
    {ObjectType::SilverLock, &PH::has_SilverKey, nullptr, &GameManager::taskSilverLock, 1, false, false},
    {ObjectType::GoldenLock, &PH::has_GoldenKey, nullptr, &GameManager::taskGoldenLock, 1, false, false},
    {ObjectType::SpellDoor, &PH::has_ScrollPaper, nullptr, &GameManager::taskSpellDoor, 1, false, false},
    {ObjectType::GearBox, &PH::has_Gear, nullptr, &GameManager::taskGearBox, 1, true, false},
    {ObjectType::Plank, &PH::has_Axe, nullptr, &GameManager::taskPlank, 0.5f, true, false},
    {ObjectType::ElectricBox, &PH::has_BoltCutter, nullptr, &GameManager::taskElectricBox, 1, true, false},
    {ObjectType::CodePanel, &PH::has_Card, nullptr, &GameManager::taskCodePanel, 0, false, true},
};

namespace {

// The task effects act on content the check has vouched for; a piece gone at run time
// is left out rather than crashing the frame.
void setActive(const ph::ObjectRef& o, bool on) {
    if (o) o->setActive(on);
}
// Takes the plain pointers that child() gives, where the overload above takes references held in
// fields.
void setActive(ph::Object* o, bool on) {
    if (o) o->setActive(on);
}
void enable(ph::Component* c) {
    if (c) c->setEnabled(true);
}
void disable(ph::Component* c) {
    if (c) c->setEnabled(false);
}
// A kinematic body ignores gravity and forces; clearing the flag hands the lock to the simulation.
// A lock without a body stays where it is.
void unlock(ph::Object& lock) {
    if (auto* body = lock.getComponent<ph::RigidBody>()) body->isKinematic = false;  // it drops
}

}  // namespace

void GameManager::start() {
    // A second manager removes its whole object and returns at once, so the first one's area flags
    // and the running clock are not reset.
    if (instance && instance.get() != this) {
        world().destroy(&object());
        return;
    }
    instance = this;
    // The time scale belongs to the world, not to this component, so a value set elsewhere would
    // otherwise still apply.
    world().setTimeScale(1);
    // Play begins in the bottom area. The retry picks its respawn point by these two flags, and
    // with both false it would leave the player in place.
    OnTop = false;
    OnBottom = true;
    // Puts the fire button in step with the stones the scene starts with.
    StoneCount();
}

// The part of start that can be repeated: the clock and the area, without the instance or the fire
// button. Items, finished tasks and isGameOver are left alone.
void GameManager::Initialized() {
    world().setTimeScale(1);
    OnTop = false;
    OnBottom = true;
}

// --- items ---------------------------------------------------------------------

void GameManager::PickUp_InteractableObjects() {
    PickUpObjects();
    if (missing_.check(bool(UIManager::instance), *this, "UIManager.instance"))
        setActive(UIManager::instance->pickUpHand_BTN, false);
}

// Takes the object in currentObjectInHand by finding the row of its kind. A Plunger sets
// has_Plunger, shows gb_Plunger and opens the panel with 0.5; a Battery does the same with its own
// flag and model but, with 0, opens no panel. A kind with no row only marks the hand as full and
// is hidden.
void GameManager::PickUpObjects() {
    if (!missing_.check(bool(playerHandler), *this, "GameManager.playerHandler")) return;
    PlayerHandler& player = *playerHandler;
    InteractableObjects* item = componentOf<InteractableObjects>(player.currentObjectInHand);
    if (!missing_.check(item, *this, "an offered item (PlayerHandler.currentObjectInHand)")) return;
    // Must come before the search: the flashlight and the slingshot set it back to false there.
    player.haveItem = true;
    currentInteractableObjects = item;
    for (const ItemRow& row : kItems) {
        if (row.kind != item->objectType) continue;
        // The slingshot has no flag, and going through a null member pointer is undefined
        // behaviour.
        if (row.flag) {
            player.*row.flag = true;
            setActive(player.*row.model, true);
        }
        if (row.kind == ObjectType::FlashLight) {
            setActive(Batteries, true);
            player.haveItem = false;  // so the batteries just shown can be taken at once
        }
        if (row.kind == ObjectType::SlingShot) takeSlingShot();
        if (row.panel > 0) showTaskCompletePanel(row.panel);
        break;
    }
    // Whatever its kind, the item leaves the world.
    item->object().setActive(false);
}

// --- tasks ---------------------------------------------------------------------

void GameManager::PerformTask() { PerfomDifferentTask(); }

// Tries the target against the table; kind and flags must both fit. At the FirstDoor with
// batteries but no flashlight no row fits, so only haveItem and the highlight change. With both,
// taskFirstDoor runs, then the panel is shown with 1.
void GameManager::PerfomDifferentTask() {
    InteractableObjects* target = secondaryInterctableObject.get();
    if (!target) return;
    if (!missing_.check(bool(playerHandler), *this, "GameManager.playerHandler")) return;
    PlayerHandler& player = *playerHandler;
    player.haveItem = false;  // on every attempt, whether the item fits or not
    for (const TaskRow& row : kTasks) {
        // The null test of alsoNeeds has to stand before its use, as all rows but the first leave
        // it null.
        if (row.kind != target->objectType || !(player.*row.needs) || (row.alsoNeeds && !(player.*row.alsoNeeds)))
            continue;
        (this->*row.effects)(target->object());
        // The winning row skips the task panel, so its panel time of 0 is not read.
        if (row.win) {
            startRoutine(GameComplete());
        } else {
            showTaskCompletePanel(row.panel);
            // Comes after the effects, because they set the flag that CheckMaindoor reads.
            if (row.exitCheck) CheckMaindoor();
        }
        break;
    }
    // Reached whether or not a row fitted, so a failed attempt switches the highlight off too.
    disable(target->object().getComponent<ph::HighlightEffect>());
}

// This and the other task effects use playerHandler untested: PerfomDifferentTask has checked it
// before it calls them. Each one also clears the flags its row needs, so a second attempt finds no
// row until the item is taken again.
void GameManager::taskFirstDoor(ph::Object& target) {
    target.setLayer(0);  // out of the look-at's offers
    enable(target.getComponent<ph::AnimationController>());
    setActive(playerHandler->gb_FlashLight, false);
    setActive(playerHandler->gb_Torch, false);
    playerHandler->has_Batteries = false;
    playerHandler->has_FlashLight = false;
}

// Relies on the order of the target's children: 0 is the look before, 1 the look after.
void GameManager::taskToilet(ph::Object& target) {
    target.setLayer(0);
    disable(target.getComponent<ph::CapsuleCollider>());
    setActive(target.child(0), false);  // the look before, then the look after
    setActive(target.child(1), true);
    playerHandler->has_Plunger = false;
    setActive(playerHandler->gb_Plunger, false);
}

// Lock and door are separate: the target is the lock, which drops, while the door is the component
// in SilverLockDoor, which starts out disabled for this to have an effect.
void GameManager::taskSilverLock(ph::Object& target) {
    playerHandler->has_SilverKey = false;
    setActive(playerHandler->gb_SilverKey, false);
    target.setLayer(0);
    unlock(target);
    enable(SilverLockDoor.get());
}

void GameManager::taskGoldenLock(ph::Object& target) {
    playerHandler->has_GoldenKey = false;
    setActive(playerHandler->gb_GoldenKey, false);
    target.setLayer(0);
    unlock(target);
    enable(GoldenLockDoor.get());
}

// Nothing drops here, unlike at the two locks: the target only leaves the offers and PaperDoor is
// enabled.
void GameManager::taskSpellDoor(ph::Object& target) {
    playerHandler->has_ScrollPaper = false;
    setActive(playerHandler->gb_ScrollPaper, false);
    target.setLayer(0);
    enable(PaperDoor.get());
}

void GameManager::taskGearBox(ph::Object& target) {
    playerHandler->has_Gear = false;
    setActive(playerHandler->gb_Gear, false);
    setActive(Gear, true);
    GearBox = true;
    // The child is tested here because a component is fetched from it; the helpers accept null
    // only as their argument.
    if (ph::Object* gears = target.child(0)) enable(gears->getComponent<ph::AnimationController>());
    target.setLayer(0);
}

void GameManager::taskPlank(ph::Object& target) {
    playerHandler->has_Axe = false;
    setActive(playerHandler->gb_Axe, false);
    setActive(target.child(0), false);
    setActive(target.child(1), true);
    Plank = true;
    // Without this the box would still block the way after the planks have changed their look.
    disable(target.getComponent<ph::BoxCollider>());
    target.setLayer(0);
}

void GameManager::taskElectricBox(ph::Object& target) {
    playerHandler->has_BoltCutter = false;
    setActive(playerHandler->gb_boltCutter, false);
    enable(BarLock.get());
    enable(target.getComponent<ph::AnimationController>());
    target.setLayer(0);
    ElectricBox = true;
}

// The target itself is not touched and keeps its layer. Clearing has_Card is what stops a second
// attempt from starting GameComplete again.
void GameManager::taskCodePanel(ph::Object&) {
    playerHandler->has_Card = false;
    setActive(playerHandler->gb_Card, false);
    enable(MainGate.get());
}

// The three tasks may be done in any order. After the gear box and the plank ElectricBox is still
// false and nothing happens; the electric box then completes the set and enables the door.
void GameManager::CheckMaindoor() {
    if (GearBox && ElectricBox && Plank) enable(ExitDoor.get());
}

// The time scale stays as it is: the clock runs on behind the panel.
ph::Routine GameManager::GameComplete() {
    co_await ph::waitSeconds(3);
    // Looked up after the wait, since the HUD may have gone in those three seconds.
    if (missing_.check(bool(UIManager::instance), *this, "UIManager.instance"))
        setActive(UIManager::instance->GameComplete, true);
}

// --- stones and the slingshot -----------------------------------------------------

void GameManager::takeSlingShot() {
    // Undoes the flag PickUpObjects has just set, so the slingshot does not fill the hand. It
    // stands before the HUD check and so holds even without a HUD.
    playerHandler->haveItem = false;
    if (!missing_.check(bool(UIManager::instance), *this, "UIManager.instance")) return;
    UIManager& ui = *UIManager::instance;
    setActive(ui.SlingShotButton, true);
    ui.StoneImagesUpdate();
    setActive(ui.SlingShotPickupPanel, true);
    setActive(ui.StoneParent, true);
    setActive(Stones, true);  // the loose stones appear
}

// At zero stones the fire button neither clicks nor takes presses and releases.
void GameManager::StoneCount() {
    if (!missing_.check(bool(UIManager::instance), *this, "UIManager.instance")) return;
    // Read at the moment of the call, so code that changes Stone must call this afterwards or the
    // button keeps its old state.
    const bool any = Stone > 0;
    const ph::ObjectRef& fire = UIManager::instance->SlingShotShootButton;
    if (auto* button = componentOf<ph::Button>(fire)) button->setInteractable(any);
    if (auto* image = componentOf<ph::Image>(fire)) image->setTouchTarget(any);
}

void GameManager::StonePickUp() {
    if (!missing_.check(bool(playerHandler), *this, "GameManager.playerHandler")) return;
    playerHandler->haveItem = false;
    // The comparison counts as 1 or 0: 4 becomes 5, while 2147483647 stays as it is, since signed
    // overflow is undefined behaviour.
    Stone += Stone < INT32_MAX;  // no limit but the counter's own
    if (missing_.check(bool(UIManager::instance), *this, "UIManager.instance")) UIManager::instance->StoneImagesUpdate();
    setActive(playerHandler->CurrentStone, false);
    // Needs the new count: going from 0 to 1 is what makes the fire button usable.
    StoneCount();
}

// Flips one flag and makes the object and the fire button follow it, so the scene's first value of
// SlingShot must match what is visible. With no stones the button is shown but stays inert, as
// StoneCount left it.
void GameManager::SlingShotOn() {
    SlingShot = !SlingShot;
    setActive(SlingShotObject, SlingShot);
    if (missing_.check(bool(UIManager::instance), *this, "UIManager.instance"))
        setActive(UIManager::instance->SlingShotShootButton, SlingShot);
}

// --- the task-complete panel, the video offer and the retry ------------------------

void GameManager::showTaskCompletePanel(float time) {
    if (missing_.check(bool(UIManager::instance), *this, "UIManager.instance"))
        startRoutine(UIManager::instance->ShowTaskCompletePanel(time));
}

void GameManager::showInterstitial() {
    if (missing_.check(bool(MonetisationScript::instancee), *this, "MonetisationScript.instancee"))
        MonetisationScript::instancee->ShowInterstitial();
}

void GameManager::showAd() {
    // Set before any check, so the clock runs again even when the HUD or the ads are absent.
    world().setTimeScale(1);
    if (missing_.check(bool(UIManager::instance), *this, "UIManager.instance"))
        setActive(UIManager::instance->taskCompleteAdAlertPanel, false);
    showInterstitial();
}

void GameManager::WatchVideo() {
    if (missing_.check(bool(MonetisationScript::instancee), *this, "MonetisationScript.instancee"))
        MonetisationScript::instancee->showRewarded();
}

// Only swaps the panels. isGameOver stays set, as no retry has taken place.
void GameManager::VideoFailToLoad() {
    if (!missing_.check(bool(UIManager::instance), *this, "UIManager.instance")) return;
    setActive(UIManager::instance->watchVideoPanel, false);
    setActive(UIManager::instance->noAdsAvailablePanel, true);
}

// The carried items, the stones, the doors, the exit conditions, the clock and the time
// scale stay as they are.
void GameManager::RetryAgainAfterWatchedVideo() {
    // The teacher's catch test requires this to be false, so a later catch is possible again. The
    // HUD, player and teacher parts below are independent: one that is absent is skipped and the
    // others still run.
    isGameOver = false;
    if (missing_.check(bool(UIManager::instance), *this, "UIManager.instance")) {
        UIManager& ui = *UIManager::instance;
        setActive(ui.playerControls, true);
        // The reference is tested first because child() is called through it.
        if (ui.playerControls) setActive(ui.playerControls->child(0), true);
        setActive(ui.failDialogue, false);
        setActive(ui.watchVideoPanel, false);
        disable(ui.bloodImage.get());
    }
    if (missing_.check(bool(playerHandler), *this, "GameManager.playerHandler")) {
        ph::Object& player = playerHandler->object();
        player.setTag("Player");
        // Child 0 is the top area's respawn point, child 1 the bottom's; neither area: in place.
        ph::Object* spawn = !playerSpawnPoint ? nullptr
                            : OnTop           ? playerSpawnPoint->child(0)
                            : OnBottom        ? playerSpawnPoint->child(1)
                                              : nullptr;
        // The player is moved while the body is still frozen, and only then given back to the
        // simulation. If both area flags are set, the top one wins.
        if (spawn) player.setPosition(spawn->position());
        if (playerHandler->_rigidBody) playerHandler->_rigidBody->isKinematic = false;
    }
    if (missing_.check(bool(EnemyController::instance), *this, "EnemyController.instance")) {
        // Left true, the chase would still count, and the teacher could catch the player again as
        // soon as it is within attackDistance.
        EnemyController::instance->isPlayerDetected = false;
        EnemyController::instance->SetDestinationAtStart();
    }
}

ph::Routine GameManager::WatchVideoAfterSomeSeconds(float time) {
    co_await ph::waitSeconds(time);
    if (missing_.check(bool(UIManager::instance), *this, "UIManager.instance"))
        setActive(UIManager::instance->watchVideoPanel, true);
}

void GameManager::checkContent(ph::ClassCheck& check) const {
    // Each absent field is reported on its own, so one run lists them all.
    for (const char* f : {"playerHandler", "Batteries", "Gear", "SlingShotObject", "Stones", "SilverLockDoor",
                          "GoldenLockDoor", "PaperDoor", "BarLock", "ExitDoor", "MainGate"})
        if (!check.target(f)) check.fail(f, "is required: the escape tasks switch it");
    const ph::PlacedTarget spawn = check.target("playerSpawnPoint");
    if (!spawn)
        check.fail("playerSpawnPoint", "is required: the retry puts the player at its child 0 (top) or 1 (bottom)");
    else if (spawn.object.childCount() < 2)
        check.fail("playerSpawnPoint", "needs two children, the top area's respawn point (0) and the bottom's (1); it has " +
                                           std::to_string(spawn.object.childCount()));
    // The start reads the HUD, so the HUD must start first: earlier in the file.
    const ph::PlacedObject self = check.object();
    // Requires UIManager to be a registered class, since the result is dereferenced directly.
    const ph::ClassInfo& hud = *ph::Registry::get().classFor(typeid(UIManager));
    for (const ph::PlacedObject& ui : check.objectsWith(hud)) {
        // An object at place 3 starts before this one at place 7. When both components share an
        // object, their order on it decides instead.
        const bool before = ui.fileOrder() < self.fileOrder() ||
                            (ui == self && ui.findComponent(hud) < self.findComponent(check.placedClass()));
        if (!before)
            check.fail("GameManager must come after the UIManager in the file (" + ui.path() +
                       "): it starts first otherwise and finds no HUD");
        // Only the first object with a UIManager is compared; with none, the loop body does not
        // run and this check reports nothing.
        break;
    }
}

// checkContent looks fields up by these names as strings, so renaming a field means changing both
// places.
PH_COMPONENT(GameManager, PH_FIELD(instance), PH_FIELD(playerHandler), PH_FIELD(playerSpawnPoint), PH_FIELD(enemy),
             PH_FIELD(Batteries), PH_FIELD(Gear), PH_FIELD(SlingShotObject), PH_FIELD(Stones), PH_FIELD(SilverLockDoor),
             PH_FIELD(GoldenLockDoor), PH_FIELD(PaperDoor), PH_FIELD(BarLock), PH_FIELD(ExitDoor), PH_FIELD(MainGate),
             PH_FIELD(currentInteractableObjects), PH_FIELD(secondaryInterctableObject), PH_FIELD(doorController),
             PH_FIELD(GhostAttackSound), PH_FIELD(isGameOver), PH_FIELD(OnTop), PH_FIELD(OnBottom), PH_FIELD(GearBox),
             PH_FIELD(Plank), PH_FIELD(ElectricBox), PH_FIELD(SlingShot), PH_FIELD(Stone), PH_OP(Initialized),
             PH_OP(PickUp_InteractableObjects), PH_OP(PickUpObjects), PH_OP(PerformTask), PH_OP(PerfomDifferentTask),
             PH_OP(CheckMaindoor), PH_OP(StoneCount), PH_OP(StonePickUp), PH_OP(SlingShotOn), PH_OP(showAd),
             PH_OP(WatchVideo), PH_OP(VideoFailToLoad), PH_OP(RetryAgainAfterWatchedVideo), PH_CHECK(checkContent));
