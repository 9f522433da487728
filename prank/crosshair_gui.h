#pragma once
// The player's first-person interaction in the prank levels: one on the object tagged
// "Player" in "GamePlay", holding the prank objects of all fifteen levels.
//
// Every frame one ray from the centre of the main camera's view reads the tag of the
// collider it meets: a known tag raises an action flag and switches to the use reticle,
// a locked target opens a hint box (and pops, every frame of the look); a frame whose
// ray meets nothing drops the flags, closes the hints and brings the default reticle
// back. PickUp and PerformAction (the HUD's buttons) run their rows on the flags as
// they stand (pranks.cpp); the delayed calls those rows schedule, the trigger zones
// and OnComplete switch the level to its cut-scene and end it (scene_switches.cpp).
//
// The level controller enables and disables it (Play, resume, pause, time-up); it is
// disabled in the scene, so the look-at and the reticle run only once play begins.
// Missing content never stops a row: a step that meets an unset field, no active
// object with its tag or an object lacking what it needs is skipped with one line.
#include <set>
#include <string>
#include <string_view>

#include "platform/audio/audio_source.h"
#include "platform/content/asset.h"
#include "platform/core/camera.h"
#include "platform/core/component.h"
#include "platform/core/ray.h"
#include "platform/ui/rect.h"

struct PrankStep;
struct PrankRow;

class CrosshairGUI : public ph::Component {
public:
    // --- reticle, ray, sounds and player -------------------------------------
    ph::TextureRef m_crosshairTexture;  // the default reticle
    ph::TextureRef m_useTexture;        // the use reticle
    float RayLength = 3;                // m, >= 0: how far the look-at reaches
    bool m_DefaultReticle = false;      // the default reticle is shown (scene, then the look-at)
    bool m_UseReticle = false;          // the use reticle is shown (scene, then the look-at)
    bool m_ShowCursor = false;          // nothing depends on it
    bool m_bIsCrosshairVisible = true;  // gates the default reticle; nothing changes it
    ph::Rect m_crosshairRect;           // px from the top left; both reticles, set once at wake
    ph::Ray playerAim;                  // declared, never used
    ph::Ref<ph::Camera> playerCam;      // the main camera, taken every frame
    ph::Ref<ph::AudioSource> AS;        // on this object, from the start; every sound plays on it
    ph::AudioClipRef DoorSFX;           // a door opening
    ph::AudioClipRef PopUpSFX;          // a hint box popping up
    ph::AudioClipRef PickupSFX;         // a pick-up, and most pranks
    ph::AudioClipRef SmashLaptopSFX;
    ph::AudioClipRef CryTeacherSFX;
    ph::ObjectRef Player;               // the player, switched off by the cut-scenes
    ph::ObjectRef PlayerControls;       // the on-screen controls, switched off with it

    // True from program start until the key is first picked up; no load resets it,
    // so the main door's hint never shows again in this run.
    static bool MainDoorText;

    // --- level 0 ---
    bool PickKey = false;                 // looking at the key
    bool PlayerKey = false;               // the key in hand: set by the pick-up, never cleared in the level
    bool MainDoorAnim = false;            // the main door may be opened
    bool OnlyMainDoor = false;            // looking at the main door
    ph::ObjectRef UnlockMainDoorTextBox;  // hint: the main door is locked
    ph::ObjectRef KeyToFind;              // the key lying in the house
    ph::ObjectRef PlayerHandKey;          // the key in the player's hand

    // --- level 1 ---
    bool HammerDraw = false;             // looking at the drawer that holds the hammer
    bool Hammer = false;                 // looking at the hammer
    bool SmashHammer = false;            // looking at the laptop with the hammer taken
    ph::ObjectRef LaptopCrashTextBox;    // hint: a hammer is needed
    ph::ObjectRef TeacherCryLawn;        // the crying teacher on the lawn (cut-scene)
    ph::ObjectRef DrawHammer;            // the hammer in the drawer
    ph::ObjectRef PlayerHammer;          // the hammer in the player's hand
    ph::ObjectRef TeacherWalkingInLawn;  // the teacher on the lawn during play
    ph::ObjectRef LaptopShock;           // the effect of the smashed laptop

    // --- level 2 ---
    bool Drawer = false;                    // looking at the drawer that holds the phone
    bool Mobile = false;                    // looking at the phone
    bool ThrowMobile = false;               // the player is in the throw zone (raised by its trigger zone)
    ph::ObjectRef MobileDrawer;             // the phone in the drawer
    ph::ObjectRef MobilePlayer;             // the phone in the player's hand
    ph::ObjectRef ThrowPointTextBox;        // instruction: go to the throw point
    ph::ObjectRef ThrowPoint;               // the throw zone, tagged "throwmobile"
    ph::ObjectRef teacherWalkingInCoridor;  // the teacher walking in the corridor during play
    ph::ObjectRef SceneLevel5;              // root of the level's closing cut-scene

    // --- a door ---
    bool InnerDoorAnim = false;  // looking at the inner door tagged "door" (no action uses it)

    // --- level 3 ---
    bool MouseTrap = false;                  // looking at the mouse trap
    bool MouseTrapOnTable = false;           // looking at the spot on the table where the trap goes
    bool Newspaper = false;                  // looking at the newspaper on the table
    ph::ObjectRef MouseTrapKitchen;          // the trap in the kitchen
    ph::ObjectRef MouseTrapFP;               // the trap in the player's hand
    ph::ObjectRef MouseTrapTable;            // the trap set on the table
    ph::ObjectRef MouseTraponTableDetector;  // the look-at target on the table tagged "mousetrapontable"
    ph::ObjectRef PlayerOutForScene4;        // the exit zone, tagged "playeroutforscene4"
    ph::ObjectRef Scene4;                    // cut-scene: the outro's first stage
    ph::ObjectRef Scene3;                    // the playable part of the level

    // --- a door ---
    bool TercDoorAnim = false;  // looking at the door tagged "tercdoor"

    // --- level 4 ---
    bool ScrewDriver = false;          // looking at the screwdriver
    bool BathroomDoorAnim = false;     // looking at the bathroom door with the screwdriver taken
    bool Lighter = false;              // looking at the lighter
    bool ThrowLighter = false;         // looking at the bathroom window blind with the lighter taken
    ph::ObjectRef ScrewDriverTextBox;  // hint: a screwdriver is needed
    ph::ObjectRef FindLighterTextBox;  // hint: find the lighter
    ph::ObjectRef ScrewDriverTable;    // the screwdriver on the table
    ph::ObjectRef ScrewDriverPlayer;   // the screwdriver in the player's hand
    ph::ObjectRef LighterKitchen;      // the lighter in the kitchen (shown once the bathroom door opens)
    ph::ObjectRef LighterPlayer;       // the lighter in the player's hand
    ph::ObjectRef Fire;                // the fire in the bathroom
    ph::ObjectRef TeacherCry;          // the crying teacher (cut-scene)

    // --- level 5 ---
    bool Book = false;                    // looking at the book
    ph::ObjectRef ShelveBook;             // the book on the shelf
    ph::ObjectRef PlayerBook;             // the book in the player's hand
    ph::ObjectRef HomeOutPoint;           // the exit zone, tagged "homeoutpoint"
    ph::ObjectRef Level6Scene;            // root of the level's closing cut-scene
    ph::ObjectRef TeacherWalkingLibrary;  // the teacher walking in the library during play

    // --- level 6 ---
    bool Scissor = false;                       // looking at the scissors
    bool CupboardDoor = false;                  // looking at the cupboard door
    bool Dress = false;                         // looking at the dress
    ph::ObjectRef ShelveScissor;                // the scissors on the shelf
    ph::ObjectRef PlayerScissor;                // the scissors in the player's hand
    ph::ObjectRef RoomCupboards;                // the cupboards (made active when the scissors are taken)
    ph::ObjectRef CutDressTextBox;              // instruction: cut the dress
    ph::ObjectRef RealDress;                    // the whole dress
    ph::ObjectRef CutDress;                     // the cut dress
    ph::ObjectRef Level7Scene;                  // root of the level's closing cut-scene
    ph::ObjectRef TeacherWalkingCoridorLevel7;  // the teacher walking in the corridor during play

    // --- level 7 ---
    bool Bell = false;                   // looking at the door bell
    ph::ObjectRef DoorBell;              // the ringing door bell
    ph::ObjectRef CutSceneLevel8;        // root of the level's closing cut-scene
    ph::ObjectRef TeacherWalkingLevel8;  // the teacher during play

    // --- level 8 ---
    bool Pizza = false;                  // looking at the pizza
    ph::ObjectRef TeacherWalkingLevel9;  // the teacher during play
    ph::ObjectRef SceneLevel9;           // root of the level's closing cut-scene

    // --- level 9 ---
    bool Stick = false;           // looking at the stick
    bool BreakTV = false;         // looking at the television
    ph::ObjectRef LawnStick;      // the stick on the lawn
    ph::ObjectRef PlayerStick;    // the stick in the player's hand
    ph::ObjectRef Broken;         // the broken television
    ph::ObjectRef BreakTVObject;  // the television target (made active when the stick is taken)

    // --- level 10 ---
    bool Needle = false;                  // looking at the needle
    bool SofaPinPoint = false;            // looking at the spot on the sofa
    ph::ObjectRef RoomNeedle;             // the needle in the room
    ph::ObjectRef PlayerNeedle;           // the needle in the player's hand
    ph::ObjectRef SofaNeedle;             // the needle placed on the sofa
    ph::ObjectRef SofaPinPointSFX;        // the marker at the sofa spot
    ph::ObjectRef TeacherWalkingLevel11;  // the teacher during play
    ph::ObjectRef LevelScene11;           // root of the level's closing cut-scene

    // --- level 11 ---
    bool Gas = false;                   // looking at the gas can
    bool PlayerGasAnim = false;         // looking at the window blind of the steam bath with the gas taken
    ph::ObjectRef SteamBathGasTextBox;  // hint: gas is needed
    ph::ObjectRef TableGas;             // the gas can on the table
    ph::ObjectRef PlayerGas;            // the gas can in the player's hand
    ph::ObjectRef WhiteSmoke;           // the steam of the bath
    ph::ObjectRef GreenSmoke;           // the poisonous gas
    ph::ObjectRef TeacherBathTab;       // the teacher in the bath tub during play
    ph::ObjectRef TeacherScene12;       // the teacher's reaction (cut-scene)

    // --- level 12 ---
    bool Bomb = false;                           // looking at the bomb
    bool KitchenPlantPoint = false;              // looking at the spot in the kitchen where the bomb goes
    bool KitchenPan = false;                     // looking at the pan on the upper shelf
    bool PanPoint = false;                       // looking at the spot where the pan goes
    ph::ObjectRef TableBomb;                     // the bomb on the table
    ph::ObjectRef PlayerBomb;                    // the bomb in the player's hand
    ph::ObjectRef KitchenPlantPointSFX;          // the marker at the bomb spot
    ph::ObjectRef KitchenBomb;                   // the bomb planted in the kitchen
    ph::ObjectRef UpperKitchenPan;               // the pan on the upper shelf
    ph::ObjectRef PlayerHandPan;                 // the pan in the player's hand
    ph::ObjectRef LowerKitchenPan;               // the pan placed at the pan spot
    ph::ObjectRef BombTextBox;                   // instruction: plant the bomb
    ph::ObjectRef UpperKitchenPanTextBox;        // instruction: take the pan
    ph::ObjectRef TeacherWalkingCoridorLevel13;  // the teacher walking in the corridor during play
    ph::ObjectRef Level13Scene;                  // root of the level's closing cut-scene

    // --- level 13 ---
    bool RoomSaw = false;                 // looking at the saw
    bool ChairCut = false;                // looking at the chair-cutting spot
    ph::ObjectRef SawInTehRoom;           // the saw in the room
    ph::ObjectRef PlayerHandSaw;          // the saw in the player's hand
    ph::ObjectRef ChairCuttingPoint;      // the chair-cutting spot (made active when the saw is taken)
    ph::ObjectRef ChairCuttingSaw;        // the saw cutting the chair
    ph::ObjectRef SawTextBox;             // instruction: cut the chair
    ph::ObjectRef TeacherWalkingLevel14;  // the teacher during play
    ph::ObjectRef Level14Scene;           // root of the level's closing cut-scene

    // --- level 14 ---
    bool Cash = false;           // looking at the money
    ph::ObjectRef RoomCash;      // the money in the room
    ph::ObjectRef PlayerCash;    // the money in the player's hand
    ph::ObjectRef CashOutPoint;  // the exit zone, tagged "cashoutpoint"
    ph::ObjectRef CashTextBox;   // instruction: get out with the money

    // --- the side doors: flags only (look-at "door1" ... "door11") ---
    bool Door1 = false;
    bool Door2 = false;
    bool Door3 = false;
    bool Door4 = false;
    bool Door5 = false;
    bool Door6 = false;
    bool Door7 = false;
    bool Door8 = false;
    bool Door9 = false;
    bool Door10 = false;
    bool Door11 = false;

    // --- lifecycle -------------------------------------------------------------
    void wake() override;    // the reticle's rectangle, even while disabled
    void start() override;   // AS; "Gas" back to 0
    void update() override;  // the look-at
    void onGui() override;   // the reticle
    void onTriggerEnter(ph::Collider& other) override;  // the zones, while the player is active

    // --- operations: the HUD's buttons (pranks.cpp) ------------------------------
    void PickUp();
    void PerformAction();

    // --- operations: delayed-call targets and the level's end (scene_switches.cpp)
    void DoorAnimOff();
    void CryTeacherBathroom();
    void CryTeacherLawn();
    void ThrowPointTextBoxwait();
    void PlayerMobilewait();
    void CutDressTextBoxWait();
    void Level7Scenewait();
    void SceneLevel8();
    void SceneLevel9wait();
    void SceneLevel11();
    void PlayerGasOFF();
    void BombPickTextBox();
    void SceneLevel13();
    void SawTextBoxWait();
    void ChairCuttingSawWait();
    void CashTextBoxOff();
    void OnComplete();

    void checkContent(ph::ClassCheck& check) const;

private:
    // --- the look-at (crosshair_gui.cpp) ---------------------------------------
    struct LookRow {
        int number;                           // 1..48, for the log
        std::string_view tag;                 // compared exactly (lengths first)
        bool CrosshairGUI::*flag;             // raised with the use reticle; null for a row
        void (CrosshairGUI::*own)(int row);   // of its own (the main door, the hints)
    };
    static const LookRow kLookRows[48];
    void lookMainDoorWithKey(int row);
    void lookMainDoorLocked(int row);
    void lookMainDoor(int row);
    void lookBathroomDoor(int row);
    void lookBathroomBlind(int row);
    void lookLaptop(int row);
    void lookSteamBathBlind(int row);
    void lookLocked(int row, const char* key, bool& open, const ph::ObjectRef& hint, const char* hintField);
    void useReticleOn();
    void showHint(const ph::ObjectRef& box, const char* field, int row);
    void resetLook();

    // --- rows of steps (pranks.cpp, scene_switches.cpp) --------------------------
    void runRows(const PrankRow* rows, size_t count);
    void runSteps(const char* row, const PrankStep* steps, size_t count);
    void runScene(const char* op);  // a delayed-call target's row, by its name
    void play(const ph::AudioClipRef& clip, const char* row, const char* field);
    ph::Object* tagged(const char* tag, const char* row);

    // Missing content: one line per field or tag per load, naming the player and the row.
    void warnOnce(std::string_view what, const char* row, std::string_view problem);
    std::set<std::string, std::less<>> warned_;
};
