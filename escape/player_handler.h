#pragma once
// The escape player: what it carries (a flag and a hand model per item kind) and its
// look-at ray. Each frame the ray from the camera offers the take, use or stone button
// by the layer of what it meets, remembers the object that button acts on and shows
// that object's hint. Leaving an "OnTop" or "OnBottom" volume tells the escape logic
// and the teacher which area the player is in.
#include "escape/interactable_objects.h"
#include "escape/missing_log.h"
#include "platform/core/component.h"
#include "platform/core/layers.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"

class PlayerHandler : public ph::Component {
public:
    // The layers the look-at ray tells apart.
    static constexpr int kItemLayer = 12;   // pick-up items: the take button
    static constexpr int kStoneLayer = 10;  // loose stones: the stone button
    static constexpr int kTaskLayer = 14;   // locks and devices: the use button

    // --- scene-set ---------------------------------------------------------
    ph::ObjectRef playerCamera;            // origin and forward of the look-at ray
    ph::ObjectRef dropPosition;            // nothing reads it
    float rayCastDistance = 0;             // m, >= 0: the ray's length
    ph::LayerMask detectionLayerMask;      // what the ray can hit; holds 10, 12 and 14

    // --- carried items: set by a take, cleared by the matching task --------------
    bool has_FlashLight = false;
    bool has_Batteries = false;
    bool has_Plunger = false;
    bool has_SilverKey = false;
    bool has_GoldenKey = false;
    bool has_ScrollPaper = false;
    bool has_Gear = false;
    bool has_BoltCutter = false;
    bool has_Axe = false;
    bool has_Card = false;
    // The hand models, inactive until their item is taken. gb_Torch: the flashlight with
    // its batteries in.
    ph::ObjectRef gb_FlashLight;
    ph::ObjectRef gb_Torch;
    ph::ObjectRef gb_Plunger;
    ph::ObjectRef gb_SilverKey;
    ph::ObjectRef gb_GoldenKey;
    ph::ObjectRef gb_ScrollPaper;
    ph::ObjectRef gb_Gear;
    ph::ObjectRef gb_boltCutter;
    ph::ObjectRef gb_Axe;
    ph::ObjectRef gb_Card;

    // --- run time ------------------------------------------------------------
    ph::ObjectRef currentObjectInHand;  // the item last offered: the take button acts on it
    ph::ObjectRef secondaryItem;        // the task object last offered
    ph::ObjectRef CurrentStone;         // the stone last offered: the stone button acts on it
    bool haveItem = false;              // while true no take is offered
    ph::Ref<ph::RigidBody> _rigidBody;  // on this object, taken at start; kinematic while caught
    ph::RayHit hit;                     // the last look-at ray's result
    ph::Ref<InteractableObjects> interactableObjects;  // what the ray rests on, or none

    // --- lifecycle ---------------------------------------------------------
    void start() override;
    void update() override;  // the look-at ray, also at time scale 0 and while caught
    void onTriggerExit(ph::Collider& other) override;  // the area switch

    // --- operations ----------------------------------------------------------
    void RayCast();

    void checkContent(ph::ClassCheck& check) const;

private:
    void setHint(const std::string& text);
    MissingLog missing_;
};
