/*
 * Casts one ray from the camera each frame and turns the layer of what it meets into button
 * states, remembered targets and a hint. The targets are left in this component and, for task
 * objects, also in GameManager, where the use button finds them. Trigger exits run apart from the
 * ray and switch the area flags and the teacher's patrol route together. The singletons are looked
 * up at each use, and a missing one costs a single log line per kind.
 */
#include "escape/player_handler.h"

#include "chase/enemy_controller.h"
#include "escape/game_manager.h"
#include "escape/ui_manager.h"
#include "platform/content/class_check.h"
#include "platform/core/collider.h"
#include "platform/core/world.h"
#include "platform/physics/debug_rays.h"

namespace {

// A button the scene leaves unassigned is passed over, so the ray works with only some of them
// present.
void show(const ph::ObjectRef& button, bool on) {
    if (button) button->setActive(on);
}

}  // namespace

void PlayerHandler::start() { _rigidBody = object().getComponent<ph::RigidBody>(); }

void PlayerHandler::update() { RayCast(); }

void PlayerHandler::RayCast() {
    // The three checks stop at the first miss, and nothing below runs without the UI, the physics
    // service and the camera, so the pointers can be used freely from there on.
    UIManager* ui = UIManager::instance.get();
    ph::Physics* physics = world().service<ph::Physics>();
    if (!missing_.check(ui, *this, "UIManager.instance") || !missing_.check(physics, *this, "the physics service") ||
        !missing_.check(bool(playerCamera), *this, "PlayerHandler.playerCamera"))
        return;

    // 1. the ray, drawn black in the debug-ray view
    const ph::Vec3 origin = playerCamera->position(), direction = playerCamera->forward();
    // Cleared before the cast so that a miss does not leave the previous frame's object in hit.
    hit = {};
    const bool got = physics->raycast(origin, direction, rayCastDistance, hit, detectionLayerMask);
    ph::drawRay(world(), origin, direction * rayCastDistance, ph::Colour{0, 0, 0, 1});

    // 2. nothing hit: every offer goes; what the buttons act on is kept
    if (!got) {
        show(ui->StonePickUp_BTN, false);
        show(ui->pickUpHand_BTN, false);
        show(ui->performTask_BTN, false);
        secondaryItem = nullptr;
        interactableObjects = nullptr;
        setHint({});
        return;
    }

    // 3. the offer by the layer of what it met; a button not named keeps its state
    ph::Object& target = *hit.object;
    const int layer = target.layer();
    InteractableObjects* interactable = target.getComponent<InteractableObjects>();
    if (layer == kItemLayer) {
        // With an item in hand both the target and the button stay as they were: the hiding
        // further down skips this layer.
        if (!haveItem) {
            currentObjectInHand = &target;
            show(ui->pickUpHand_BTN, true);
        }
    } else if (layer == kStoneLayer) {
        // Remembered even while other items are carried, since stones do not depend on haveItem.
        CurrentStone = &target;
        show(ui->StonePickUp_BTN, true);
    } else if (layer == kTaskLayer) {
        // The flashlight alone opens nothing, so it offers no use.
        if (has_Batteries || has_Plunger || has_SilverKey || has_GoldenKey || has_ScrollPaper || has_Axe || has_Gear ||
            has_BoltCutter || has_Card) {
            secondaryItem = &target;
            if (missing_.check(bool(GameManager::instance), *this, "GameManager.instance"))
                GameManager::instance->secondaryInterctableObject = interactable;
            show(ui->performTask_BTN, true);
        }
    } else {
        // A plain surface in the mask, such as one on layer 0, withdraws all three offers and also
        // clears the manager's use target, unlike a ray that hits nothing.
        show(ui->pickUpHand_BTN, false);
        show(ui->performTask_BTN, false);
        show(ui->StonePickUp_BTN, false);
        secondaryItem = nullptr;
        if (missing_.check(bool(GameManager::instance), *this, "GameManager.instance"))
            GameManager::instance->secondaryInterctableObject = nullptr;
    }
    // 4.
    if (layer != kItemLayer) show(ui->pickUpHand_BTN, false);

    // 5., 6. the hint: the label keeps its text when ShowHint writes none
    interactableObjects = interactable;
    // Looking from an item with a hint straight to an unlocked door leaves the item's text
    // standing, because ShowHint returns early; an object without the component clears it.
    if (interactable)
        interactable->ShowHint();
    else
        setHint({});
}

void PlayerHandler::onTriggerExit(ph::Collider& other) {
    // Other tags return before anything changes. Leaving an OnBottom volume gives top = false,
    // hence OnTop false, OnBottom true and route 0, so the two flags stay opposites.
    const bool top = other.object().compareTag("OnTop");
    if (!top && !other.object().compareTag("OnBottom")) return;
    if (missing_.check(bool(GameManager::instance), *this, "GameManager.instance")) {
        GameManager::instance->OnTop = top;
        GameManager::instance->OnBottom = !top;
    }
    // Route 1 patrols the top area, route 0 the bottom.
    if (missing_.check(bool(EnemyController::instance), *this, "EnemyController.instance"))
        EnemyController::instance->currentPatrolPoints = top ? 1 : 0;
}

void PlayerHandler::setHint(const std::string& text) {
    // Unlike the calls above, a missing label is skipped without a log line.
    if (UIManager::instance && UIManager::instance->hintText) UIManager::instance->hintText->text = text;
}

void PlayerHandler::checkContent(ph::ClassCheck& check) const {
    if (!check.target("playerCamera")) check.fail("playerCamera", "is required: the look-at ray starts there");
    for (int layer : {kStoneLayer, kItemLayer, kTaskLayer})
        if (!detectionLayerMask.contains(layer))
            check.fail("detectionLayerMask", "must hold layer " + std::to_string(layer) +
                                                 ": stones lie on 10, items on 12, locks and devices on 14");
    // What the ray offers on 12 and 14 must say what it is.
    ph::Registry& reg = ph::Registry::get();
    const ph::ClassInfo& interactable = *reg.classFor(typeid(InteractableObjects));
    // The component must sit on the collider's own object, because RayCast looks it up there and
    // not on a parent. Stones on layer 10 are exempt.
    for (const ph::PlacedObject& o : check.objectsWith(*reg.classFor(typeid(ph::Collider))))
        if ((o.layer() == kItemLayer || o.layer() == kTaskLayer) && o.findComponent(interactable) < 0)
            check.fail("detectionLayerMask", o.path() + " is on layer " + std::to_string(o.layer()) +
                                                 " with a collider but has no InteractableObjects: the look-at ray offers it");
}

PH_COMPONENT(PlayerHandler, PH_FIELD(playerCamera), PH_FIELD(dropPosition), PH_FIELD(rayCastDistance),
             PH_FIELD(detectionLayerMask), PH_FIELD(has_FlashLight), PH_FIELD(has_Batteries), PH_FIELD(has_Plunger),
             PH_FIELD(has_SilverKey), PH_FIELD(has_GoldenKey), PH_FIELD(has_ScrollPaper), PH_FIELD(has_Gear),
             PH_FIELD(has_BoltCutter), PH_FIELD(has_Axe), PH_FIELD(has_Card), PH_FIELD(gb_FlashLight), PH_FIELD(gb_Torch),
             PH_FIELD(gb_Plunger), PH_FIELD(gb_SilverKey), PH_FIELD(gb_GoldenKey), PH_FIELD(gb_ScrollPaper),
             PH_FIELD(gb_Gear), PH_FIELD(gb_boltCutter), PH_FIELD(gb_Axe), PH_FIELD(gb_Card),
             PH_FIELD(currentObjectInHand), PH_FIELD(secondaryItem), PH_FIELD(CurrentStone), PH_FIELD(haveItem),
             PH_FIELD(_rigidBody), PH_FIELD(interactableObjects), PH_OP(RayCast), PH_CHECK(checkContent));
