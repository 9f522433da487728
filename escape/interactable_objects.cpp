/*
 * Binds a usable object to its door at start and writes its hint into the shared HUD label when
 * asked. PlayerHandler's ray calls ShowHint again on every frame it rests on the object, so a door
 * unlocked meanwhile stops writing at once. The content check works on the placed scene object
 * instead of a running one, and tests the children and components that each kind's task relies on.
 */
#include "escape/interactable_objects.h"

#include "escape/ui_manager.h"
#include "platform/anim/animation_controller.h"
#include "platform/content/class_check.h"
#include "platform/physics/rigid_body.h"

const std::string InteractableObjects::kNoHint = "\x1f";

void InteractableObjects::start() { doorController = object().getComponent<DoorController>(); }

void InteractableObjects::ShowHint() {
    // Only the exact marker returns here; an empty hint goes on and blanks the label.
    if (hint == kNoHint) return;
    // Without a DoorController the test passes, so items and devices show their hint whatever
    // their state.
    if (doorController && !doorController->isLocked) return;  // an open way needs no hint
    if (!missing_.check(UIManager::instance && UIManager::instance->hintText, *this, "UIManager.instance.hintText"))
        return;
    UIManager::instance->hintText->text = hint;
}

// What each task needs of its object beyond the component itself.
void InteractableObjects::checkContent(ph::ClassCheck& check) const {
    const ph::PlacedObject self = check.object();
    // findComponent gives an index, negative when there is none; testing o first makes an absent
    // object count as lacking the component.
    auto has = [](ph::PlacedObject o, const std::type_info& type) {
        return o && o.findComponent(*ph::Registry::get().classFor(type)) >= 0;
    };
    const auto& controller = typeid(ph::AnimationController);
    switch (objectType) {
    case ObjectType::Toilet:
    case ObjectType::Plank:
        if (self.childCount() < 2)
            check.fail("objectType", "a " + std::string(objectType == ObjectType::Toilet ? "Toilet" : "Plank") +
                                         " needs two children, the look before (0) and after (1) its use; it has " +
                                         std::to_string(self.childCount()));
        break;
    case ObjectType::GearBox:
        // The count comes first, so child 0 is asked for only when it exists.
        if (self.childCount() < 1 || !has(self.child(0), controller))
            check.fail("objectType", "a GearBox needs an AnimationController on its child 0: the gears it turns");
        break;
    case ObjectType::SilverLock:
    case ObjectType::GoldenLock:
        if (!has(self, typeid(ph::RigidBody)))
            check.fail("objectType", "a lock needs a RigidBody on its object: it drops when opened");
        break;
    case ObjectType::FirstDoor:
    case ObjectType::ElectricBox:
        if (!has(self, controller))
            check.fail("objectType", std::string(objectType == ObjectType::FirstDoor ? "a FirstDoor" : "an ElectricBox") +
                                         " needs an AnimationController on its object: it plays when used");
        break;
    default:
        break;
    }
}

PH_COMPONENT(InteractableObjects, PH_FIELD(objectType), PH_FIELD(hint), PH_FIELD(doorController), PH_OP(ShowHint),
             PH_CHECK(checkContent));
