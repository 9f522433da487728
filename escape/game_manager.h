#pragma once
// The escape's centre and singleton: the take and use buttons' item and task tables,
// the exit condition (gear box, plank and electric box all done open the exit door),
// the win (the card on the code panel opens the main gate, 3 s later the game-complete
// panel), the stone supply and the slingshot, and the caught player's video offer and
// retry. Nothing of it is saved: a new load starts the chain again.
#include "escape/interactable_objects.h"
#include "escape/missing_log.h"
#include "escape/player_handler.h"
#include "platform/anim/animation_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "prank/door_controller.h"

class GameManager : public ph::Component {
public:
    // The manager of the scene; set at its first-frame start, absent once it is gone.
    static ph::Ref<GameManager> instance;

    // --- scene-set ---------------------------------------------------------
    ph::Ref<PlayerHandler> playerHandler;
    ph::ObjectRef playerSpawnPoint;  // child 0 the top area's respawn point, child 1 the bottom's
    ph::ObjectRef enemy;             // the teacher; nothing reads it
    ph::ObjectRef Batteries;         // the batteries item, inactive until the flashlight is taken
    ph::ObjectRef Gear;              // the gear mounted in the gear box, inactive until used
    ph::ObjectRef SlingShotObject;   // the slingshot hand model
    ph::ObjectRef Stones;            // the loose stones, inactive until the slingshot is taken
    // Doors and bars the tasks open, disabled in the scene: enabling plays them.
    ph::Ref<ph::AnimationController> SilverLockDoor;
    ph::Ref<ph::AnimationController> GoldenLockDoor;
    ph::Ref<ph::AnimationController> PaperDoor;
    ph::Ref<ph::AnimationController> BarLock;
    ph::Ref<ph::AnimationController> ExitDoor;
    ph::Ref<ph::AnimationController> MainGate;

    // --- run time ------------------------------------------------------------
    ph::Ref<InteractableObjects> currentInteractableObjects;  // the item taken last
    ph::Ref<InteractableObjects> secondaryInterctableObject;  // the use button's target, set by the look-at
    ph::Ref<DoorController> doorController;                   // nothing reads it
    ph::Ref<ph::AudioSource> GhostAttackSound;                // the teacher's attack sound (scene-set)
    bool isGameOver = false;                                  // caught, until the retry
    bool OnTop = false;                                       // the player's area, by the volume left last
    bool OnBottom = true;
    bool GearBox = false;                                     // the three exit conditions: false to true only
    bool Plank = false;
    bool ElectricBox = false;
    bool SlingShot = false;                                   // the slingshot is in hand
    int Stone = 1;                                            // stones carried; the scene may start with others

    // --- lifecycle ---------------------------------------------------------
    void start() override;  // singleton, time scale 1, the bottom area, the fire button

    // --- operations: items and tasks ---------------------------------------------
    void Initialized();
    void PickUp_InteractableObjects();  // the take button
    void PickUpObjects();
    void PerformTask();                 // the use button
    void PerfomDifferentTask();
    void CheckMaindoor();
    ph::Routine GameComplete();

    // --- operations: stones and the slingshot --------------------------------------
    void StoneCount();
    void StonePickUp();  // the stone button
    void SlingShotOn();  // the slingshot button

    // --- operations: the task-complete panel, the video offer and the retry --------
    void showAd();
    void WatchVideo();
    void VideoFailToLoad();
    void RetryAgainAfterWatchedVideo();
    ph::Routine WatchVideoAfterSomeSeconds(float time);

    void checkContent(ph::ClassCheck& check) const;

    // A kind taken into the hand: its flag and hand model on the player (none for the
    // slingshot), and the
    // task-complete panel after it (s; 0 for none).
    struct ItemRow {
        ObjectType kind;
        bool PlayerHandler::*flag;
        ph::ObjectRef PlayerHandler::*model;
        float panel;
    };
    static const ItemRow kItems[11];

    // A task: its target's kind, the flags it needs (both for the first door), its
    // effects in order, the panel after it (s), whether the exit check follows the
    // panel, and whether it is the win (no panel, the game-complete routine).
    struct TaskRow {
        ObjectType kind;
        bool PlayerHandler::*needs;
        bool PlayerHandler::*alsoNeeds;  // null: none
        void (GameManager::*effects)(ph::Object& target);
        float panel;
        bool exitCheck;
        bool win;
    };
    static const TaskRow kTasks[9];

private:
    void taskFirstDoor(ph::Object& target);
    void taskToilet(ph::Object& target);
    void taskSilverLock(ph::Object& target);
    void taskGoldenLock(ph::Object& target);
    void taskSpellDoor(ph::Object& target);
    void taskGearBox(ph::Object& target);
    void taskPlank(ph::Object& target);
    void taskElectricBox(ph::Object& target);
    void taskCodePanel(ph::Object& target);
    void takeSlingShot();
    void showTaskCompletePanel(float time);
    void showInterstitial();
    MissingLog missing_;
};
