// What the game's classes check in the content, and that every field the game's
// classes declare is registered under its own name, in declaration order (scripts and
// tests read them by class and field).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/content/content.h"
#include "platform/core/reflection.h"
#include "tests/support/lines.h"

using namespace ph;
using ph::test::joinedLines;

// Compares the registry with a table written by hand. For each class the whole list of field names
// must match, so a field that is missing, added, renamed or moved fails the test. A second pass
// then checks that certain fields are registered as static. Whoever changes the fields of a class
// listed here changes its row in the same step.
TEST(GameClasses, EveryFieldIsRegisteredInDeclarationOrder) {
    using Names = std::vector<std::string>;
    // The names are compared letter by letter, so a row must carry the spelling used in the code,
    // however odd: "SawInTehRoom", "instancee", or "isLoaded" in one class and "isloaded" in
    // another. Static fields are listed in place among the others, and fields from a base class
    // belong to the row of the derived class. An empty row, as for LevelFailTeacher, still demands
    // that the class is registered and that it has no fields.
    const std::pair<const char*, Names> classes[] = {
        {"GamePlayUI", {"Instance", "Levels", "Player", "PlayerControls", "PausePanel", "FailPanel", "CompletePanel",
                        "Mobile", "InstructionPanel", "Frame", "Instruction", "AS", "LevelCompleteSFX", "LevelFailedSFX"}},
        {"TimeBar", {"timeBar", "maxTime", "timeLeft", "TimeUptext", "ads"}},
        {"Dialough", {"TimePause", "Complete_Text", "CharText", "DlgBar_Text"}},
        {"LevelStartPosition", {"Player"}},
        {"RunTimeChanges", {"Hail", "NightSkybox", "DaySkybox", "Grass", "Border", "Track1", "Track2", "Track3",
                            "GrassNew", "BorderNew", "TrackNew", "GrassOld", "BorderOld", "TrackOld"}},
        {"NightLamps", {"Lamps", "Sun", "nightIntensity", "nightAmbient"}},
        {"UI", {"PrivacyPanel", "MainMenu", "ExitPanel", "LevelSelection", "Loading", "LevelLocks", "AS", "Click",
                "MainMenuSFX"}},
        {"SpriteSwapper", {"enabledSprite", "disabledSprite", "m_swapped", "m_image"}},
        {"SoundButton", {"m_spriteSwapper", "m_on"}},  // from SettingButton, as MusicButton's
        {"MusicButton", {"m_spriteSwapper", "m_on"}},
        {"SoundManager", {"m_soundSlider", "m_soundButton"}},
        {"MusicManager", {"m_musicSlider", "m_musicButton"}},
        {"BackgroundMusic", {"Instance", "m_audioSource"}},
        {"Menu", {"loading", "MoreGamesLink"}},
        {"MonetisationScript", {"interstitialAdUnitID", "rewardedVideoAdUnitID", "instancee"}},
        {"AdsInitializer", {"GameId", "_testMode", "_gameId"}},
        {"InterstitialAdExample", {"AdUnitId", "_adUnitId", "isLoaded", "instance"}},
        {"RewardedAdsButton", {"AdUnitId", "_adUnitId", "instance", "isloaded"}},
        {"MuteBackgroundMusic", {"m_bgMusic"}},
        {"InitialPreferences", {}},
        {"TeacherMainMenu", {"anim"}},
        {"TeacherController1", {"anim", "Scene1", "Scene2", "NewsPaperGround", "NewsPaperHand"}},
        {"TeacherController2", {"anim", "FaceFrontCam", "BackAnimCam", "SideCam", "TableNewspaper", "HandNewspaper",
                                "Scene2", "Scene3", "Player", "PlayerControls", "Frame"}},
        {"TeacherController3", {"anim", "FaceFrontCam", "SideCam", "Player", "PlayerControls", "LevelFailTeacher"}},
        {"TeacherController4", {"FaceFrontCam", "SideCam", "anim", "Scene4", "Scene5"}},
        {"TeacherController5", {"FaceFrontCam", "SideCam", "anim", "TableNewsPaper", "TableNewsPaper1", "TableNewsPaper2"}},
        {"TeacherControllerLevel1", {"anim", "LevelFailTeacher", "Player", "PlayerControls"}},
        {"TeacherControllerLevel11", {"anim"}},
        {"TeacherControllerLevel13", {"anim", "Explosion", "WalkingTeacher", "ReactionTeacher", "KitchenBomb",
                                      "LowerKitchenPan", "BombSFX"}},
        {"TeacherControllerLevel14", {"anim", "WalkingTeacher", "ReactionTeacher", "Chair", "BrokenChair"}},
        {"TeacherControllerLevel2", {"anim"}},
        {"TeacherControllerLevel3", {"anim", "Fire", "TeacherInTab"}},
        {"TeacherControllerLevel4", {"anim"}},
        {"TeacherControllerLevel5", {"anim"}},
        {"TeacherControllerLevel6", {"anim"}},
        {"TeacherControllerLevel8", {"anim", "FaceFrontCam", "SideCam", "MainDoorOFF"}},
        {"LevelFailTeacher", {}},
        {"DoorController", {"animator", "isOpen", "isEnemy", "isLocked"}},
        {"CrosshairGUI", {"m_crosshairTexture", "m_useTexture", "RayLength", "m_DefaultReticle", "m_UseReticle",
                          "m_ShowCursor", "m_bIsCrosshairVisible", "m_crosshairRect", "playerAim", "playerCam", "AS",
                          "DoorSFX", "PopUpSFX", "PickupSFX", "SmashLaptopSFX", "CryTeacherSFX", "Player",
                          "PlayerControls", "MainDoorText", "PickKey", "PlayerKey", "MainDoorAnim", "OnlyMainDoor",
                          "UnlockMainDoorTextBox", "KeyToFind", "PlayerHandKey", "HammerDraw", "Hammer",
                          "SmashHammer", "LaptopCrashTextBox", "TeacherCryLawn", "DrawHammer", "PlayerHammer",
                          "TeacherWalkingInLawn", "LaptopShock", "Drawer", "Mobile", "ThrowMobile", "MobileDrawer",
                          "MobilePlayer", "ThrowPointTextBox", "ThrowPoint", "teacherWalkingInCoridor",
                          "SceneLevel5", "InnerDoorAnim", "MouseTrap", "MouseTrapOnTable", "Newspaper",
                          "MouseTrapKitchen", "MouseTrapFP", "MouseTrapTable", "MouseTraponTableDetector",
                          "PlayerOutForScene4", "Scene4", "Scene3", "TercDoorAnim", "ScrewDriver",
                          "BathroomDoorAnim", "Lighter", "ThrowLighter", "ScrewDriverTextBox", "FindLighterTextBox",
                          "ScrewDriverTable", "ScrewDriverPlayer", "LighterKitchen", "LighterPlayer", "Fire",
                          "TeacherCry", "Book", "ShelveBook", "PlayerBook", "HomeOutPoint", "Level6Scene",
                          "TeacherWalkingLibrary", "Scissor", "CupboardDoor", "Dress", "ShelveScissor",
                          "PlayerScissor", "RoomCupboards", "CutDressTextBox", "RealDress", "CutDress",
                          "Level7Scene", "TeacherWalkingCoridorLevel7", "Bell", "DoorBell", "CutSceneLevel8",
                          "TeacherWalkingLevel8", "Pizza", "TeacherWalkingLevel9", "SceneLevel9", "Stick", "BreakTV",
                          "LawnStick", "PlayerStick", "Broken", "BreakTVObject", "Needle", "SofaPinPoint",
                          "RoomNeedle", "PlayerNeedle", "SofaNeedle", "SofaPinPointSFX", "TeacherWalkingLevel11",
                          "LevelScene11", "Gas", "PlayerGasAnim", "SteamBathGasTextBox", "TableGas", "PlayerGas",
                          "WhiteSmoke", "GreenSmoke", "TeacherBathTab", "TeacherScene12", "Bomb",
                          "KitchenPlantPoint", "KitchenPan", "PanPoint", "TableBomb", "PlayerBomb",
                          "KitchenPlantPointSFX", "KitchenBomb", "UpperKitchenPan", "PlayerHandPan",
                          "LowerKitchenPan", "BombTextBox", "UpperKitchenPanTextBox", "TeacherWalkingCoridorLevel13",
                          "Level13Scene", "RoomSaw", "ChairCut", "SawInTehRoom", "PlayerHandSaw",
                          "ChairCuttingPoint", "ChairCuttingSaw", "SawTextBox", "TeacherWalkingLevel14",
                          "Level14Scene", "Cash", "RoomCash", "PlayerCash", "CashOutPoint", "CashTextBox", "Door1",
                          "Door2", "Door3", "Door4", "Door5", "Door6", "Door7", "Door8", "Door9", "Door10", "Door11"}},
        {"DoorController", {"animator", "isOpen", "isEnemy", "isLocked"}},
        {"InteractableObjects", {"objectType", "hint", "doorController"}},
        {"PlayerHandler", {"playerCamera", "dropPosition", "rayCastDistance", "detectionLayerMask", "has_FlashLight",
                           "has_Batteries", "has_Plunger", "has_SilverKey", "has_GoldenKey", "has_ScrollPaper", "has_Gear",
                           "has_BoltCutter", "has_Axe", "has_Card", "gb_FlashLight", "gb_Torch", "gb_Plunger",
                           "gb_SilverKey", "gb_GoldenKey", "gb_ScrollPaper", "gb_Gear", "gb_boltCutter", "gb_Axe",
                           "gb_Card", "currentObjectInHand", "secondaryItem", "CurrentStone", "haveItem", "_rigidBody",
                           "interactableObjects"}},
        {"GameManager", {"instance", "playerHandler", "playerSpawnPoint", "enemy", "Batteries", "Gear", "SlingShotObject",
                         "Stones", "SilverLockDoor", "GoldenLockDoor", "PaperDoor", "BarLock", "ExitDoor", "MainGate",
                         "currentInteractableObjects", "secondaryInterctableObject", "doorController",
                         "GhostAttackSound", "isGameOver", "OnTop", "OnBottom", "GearBox", "Plank", "ElectricBox",
                         "SlingShot", "Stone"}},
        {"UIManager", {"instance", "playerControls", "watchVideoPanel", "noAdsAvailablePanel", "GameComplete",
                       "failDialogue", "pauseDialogue", "loading", "taskCompleteAdAlertPanel", "StoneParent",
                       "EnemyDownPanel", "SlingShotPickupPanel", "StonePngs", "pickUpHand_BTN", "performTask_BTN",
                       "StonePickUp_BTN", "SlingShotButton", "SlingShotShootButton", "objective", "hintText",
                       "bloodImage"}},
        {"SlingShotMovement", {"NormalPos", "slingshotpos", "Stone", "StonePos"}},
        {"stone", {}},
        {"TimeController", {"timecounterText", "TimeUptext", "timeToCompleteLevels", "timeToCompleteLevel", "remainder",
                            "LevelFailPanel"}},
    };
    // Goes through the rows in order. Since name is a plain C string, it serves both as the key of
    // the lookup and as the text that identifies the row in a failure.
    for (auto& [name, fields] : classes) {
        const ClassInfo* cls = Registry::get().findClass(name);
        // An ASSERT, because the next lines read through cls. It ends the whole test, so when a
        // class isn't registered the rows after it aren't compared in that run, and neither are
        // the static fields further down.
        ASSERT_NE(cls, nullptr) << name;
        Names got;
        // The names are taken in the order the registry holds them and aren't sorted, so the
        // comparison below covers order too. For TimeBar this gives timeBar, maxTime, timeLeft,
        // TimeUptext, ads; with maxTime and timeLeft swapped the set of names would be the same,
        // yet the test would fail.
        for (auto& f : cls->fields) got.push_back(f.name);
        // An EXPECT, so the loop goes on and one run reports each class whose fields differ, with
        // both lists printed.
        EXPECT_EQ(got, fields) << name;
    }
    // The comparison above sees only names, so it can't tell a static field from one that each
    // object has. These entries pin that for the shared instances and flags. The check goes one
    // way: it requires these fields to be static and says nothing about the others.
    for (const char* s : {"GamePlayUI.Instance", "TimeBar.ads", "BackgroundMusic.Instance", "CrosshairGUI.MainDoorText",
                          "GameManager.instance", "UIManager.instance", "MonetisationScript.instancee",
                          "InterstitialAdExample.isLoaded", "InterstitialAdExample.instance", "RewardedAdsButton.instance",
                          "RewardedAdsButton.isloaded"}) {
        // Splits "Class.field" at its first dot. For "TimeBar.ads" the dot is at 7, so cls takes
        // the first 7 characters, "TimeBar", and field takes what starts at 8, "ads". Both are
        // declared in one statement but are initialised from left to right, so cls.size() is
        // already valid for the second. Every entry needs a dot, as nothing here handles a text
        // without one.
        std::string cls(s, std::string(s).find('.')), field(std::string(s).substr(cls.size() + 1));
        // Neither lookup is checked for null. The classes named here all have a row in the table
        // above, and a class that isn't registered has already ended the test there. Give a new
        // entry a class and a field that the table lists too.
        EXPECT_TRUE(Registry::get().findClass(cls)->field(field)->isStatic) << s;
    }
}

// A scene that leaves out what a class needs is refused with the file, line, object and
// field, all the faults of the file listed together.
TEST(GameClasses, MissingReferencesAndWrongCountsAreContentErrors) {
    // A case is the JSON text of a small scene and the complete list of errors it must give, in
    // order. The number in each error is a line of that text, counted from 1 at the opening quote,
    // so wrapping a scene differently changes the expected numbers. Objects are named by their
    // path from the root, as in "Music/Player" for a child.
    struct Case {
        const char* scene;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {R"({ "objects": [ { "name": "Bar", "components": [ { "type": "Dialough", "TimePause": -1 } ] } ] })",
         {"t.json:1: Bar: Dialough.DlgBar_Text: is required: the label the instruction is typed into",
          "t.json:1: Bar: Dialough.TimePause: must be 0 s or more, got -1.000000"}},
        {R"({ "objects": [ { "name": "Bar", "components": [ { "type": "TimeBar" } ] } ] })",
         {"t.json:1: Bar: TimeBar.timeBar: is required: the bar that empties",
          "t.json:1: Bar: TimeBar.TimeUptext: is required: the message shown when the time is up"}},
        {R"({ "objects": [ { "name": "Start", "components": [ { "type": "LevelStartPosition" } ] } ] })",
         {"t.json:1: Start: LevelStartPosition.Player: is required: the player put at the level's start point"}},
        {R"({ "objects": [ { "name": "Env", "components": [ { "type": "RunTimeChanges" } ] } ] })",
         {"t.json:1: Env: RunTimeChanges.Hail: is required: the hail effect switched on at night"}},
        {R"({ "objects": [ { "name": "Env", "components": [ { "type": "NightLamps", "nightIntensity": -1 } ] } ] })",
         {"t.json:1: Env: NightLamps.Lamps: is required: the lamps' lights switched on at night",
          "t.json:1: Env: NightLamps.nightIntensity: must be 0 or more, got -1"}},
        {R"({ "objects": [ { "name": "Music", "children": [ { "name": "Player",
               "components": [ { "type": "BackgroundMusic" } ] } ] } ] })",
         {"t.json:2: Music/Player: BackgroundMusic: must sit on a root object, which alone can be kept across scene loads",
          "t.json:2: Music/Player: BackgroundMusic: its object must be named \"BackgroundMusic\" (the music controls find it by that name), not \"Player\"",
          "t.json:2: Music/Player: BackgroundMusic: needs an AudioSource on its object: the music it plays"}},
        {R"({ "objects": [ { "name": "Volume", "components": [ { "type": "SoundManager" }, { "type": "MusicManager" },
               { "type": "SpriteSwapper" } ] } ] })",
         {"t.json:1: Volume: SoundManager: needs a Slider on its object: the slider it reads",
          "t.json:1: Volume: MusicManager: needs a Slider on its object: the slider it reads",
          "t.json:2: Volume: SpriteSwapper: needs an Image on its object: the image whose icon it swaps"}},
        {R"({ "objects": [ { "name": "Teacher", "components": [ { "type": "TeacherMainMenu" } ] } ] })",
         {"t.json:1: Teacher: TeacherMainMenu: needs a ClipPlayer on its object: the clips \"Walking\" and \"Salsa\" it plays"}},
        // A prank teacher on a bare object: her clips, the body her volumes report, and
        // every object her steps switch.
        {R"({ "objects": [ { "name": "Teacher", "components": [ { "type": "TeacherController1" } ] } ] })",
         {"t.json:1: Teacher: TeacherController1: needs a ClipPlayer on its object: the clips \"Walking\" and \"Picking Up\" she plays",
          "t.json:1: Teacher: TeacherController1: needs a RigidBody on its object or above it (kinematic: her clips move her), so that contacts with the volumes \"newspaper\" and \"dooranim\" reach her",
          "t.json:1: Teacher: TeacherController1: needs a collider on its object, so that contacts with the volumes \"newspaper\" and \"dooranim\" reach her",
          "t.json:1: Teacher: TeacherController1.Scene1: is required: her reactions switch it",
          "t.json:1: Teacher: TeacherController1.Scene2: is required: her reactions switch it",
          "t.json:1: Teacher: TeacherController1.NewsPaperGround: is required: her reactions switch it",
          "t.json:1: Teacher: TeacherController1.NewsPaperHand: is required: her reactions switch it"}},
        // The cameras of the last outro stage are never switched, so may stay unset.
        {R"({ "objects": [ { "name": "Body", "components": [ { "type": "RigidBody", "isKinematic": true } ], "children": [
               { "name": "Teacher", "components": [ { "type": "ClipPlayer", "clips": [] }, { "type": "BoxCollider" },
                   { "type": "TeacherController5", "TableNewsPaper": "Body" } ] } ] } ] })",
         {"t.json:3: Body/Teacher: TeacherController5.TableNewsPaper1: is required: her reactions switch it",
          "t.json:3: Body/Teacher: TeacherController5.TableNewsPaper2: is required: her reactions switch it"}},
        // A walking teacher's caught-player teacher: an object carrying LevelFailTeacher,
        // inactive in the file.
        {R"({ "objects": [
               { "name": "Caught", "components": [ { "type": "LevelFailTeacher" } ] },
               { "name": "Spot", "tag": "caught" },
               { "name": "Plain", "active": false },
               { "name": "A", "components": [ { "type": "ClipPlayer", "clips": [] }, { "type": "RigidBody", "isKinematic": true },
                   { "type": "CapsuleCollider" },
                   { "type": "TeacherControllerLevel1", "LevelFailTeacher": "Caught", "Player": "Spot", "PlayerControls": "Spot" } ] },
               { "name": "B", "components": [ { "type": "ClipPlayer", "clips": [] }, { "type": "RigidBody", "isKinematic": true },
                   { "type": "CapsuleCollider" },
                   { "type": "TeacherController3", "LevelFailTeacher": "Plain", "FaceFrontCam": "Spot", "SideCam": "Spot",
                     "Player": "Spot", "PlayerControls": "Spot" } ] } ] })",
         {"t.json:7: A: TeacherControllerLevel1.LevelFailTeacher: names Caught, which must be inactive in the file: once on, she fails the level 3 s later",
          "t.json:10: B: TeacherController3.LevelFailTeacher: must name the object carrying LevelFailTeacher: the teacher shown when she catches the player"}},
        // The caught-player teacher needs her spot.
        {R"({ "objects": [ { "name": "Caught", "active": false, "components": [ { "type": "LevelFailTeacher" } ] },
               { "name": "Spot", "tag": "caughtt" } ] })",
         {"t.json:1: Caught: LevelFailTeacher: needs an object tagged \"caught\" in the scene: the spot she takes when she is switched on"}},
        {R"({ "objects": [ { "name": "Kitchen", "components": [ { "type": "TeacherControllerLevel13" },
               { "type": "TeacherControllerLevel2" }, { "type": "TeacherControllerLevel5" } ] } ] })",
         {"t.json:1: Kitchen: TeacherControllerLevel13: needs a ClipPlayer on its object: the clip \"Walking\" she plays",
          "t.json:1: Kitchen: TeacherControllerLevel13: needs a RigidBody on its object or above it (kinematic: her clips move her), so that contacts with the volume \"explode\" reach her",
          "t.json:1: Kitchen: TeacherControllerLevel13: needs a collider on its object, so that contacts with the volume \"explode\" reach her",
          "t.json:1: Kitchen: TeacherControllerLevel13.Explosion: is required: her reactions switch it",
          "t.json:1: Kitchen: TeacherControllerLevel13.WalkingTeacher: is required: her reactions switch it",
          "t.json:1: Kitchen: TeacherControllerLevel13.ReactionTeacher: is required: her reactions switch it",
          "t.json:1: Kitchen: TeacherControllerLevel13.KitchenBomb: is required: her reactions switch it",
          "t.json:1: Kitchen: TeacherControllerLevel13.LowerKitchenPan: is required: her reactions switch it",
          "t.json:1: Kitchen: TeacherControllerLevel13.BombSFX: is required: her reactions switch it",
          "t.json:2: Kitchen: TeacherControllerLevel2: needs a ClipPlayer on its object: the clip \"Laying\" she plays",
          "t.json:2: Kitchen: TeacherControllerLevel5: needs a ClipPlayer on its object: the clips \"Walking\" and \"Cry\" she plays"}},
        {R"({ "objects": [ { "name": "Button", "components": [ { "type": "SettingButton" } ] } ] })",
         {"t.json:1: Button: SettingButton is abstract and cannot be placed; place one of its kinds: MusicButton, SoundButton"}},
        {R"({ "objects": [ { "name": "X", "components": [ { "type": "GamePlayUI",
               "Player": "X", "PlayerControls": "X", "PausePanel": "X", "FailPanel": "X", "CompletePanel": "X",
               "Mobile": "X", "InstructionPanel": "X", "Frame": "X",
               "Levels": ["X", "X"] } ] } ] })",
         {"t.json:1: X: GamePlayUI.Instruction: is required: the bar the level's instruction is typed into",
          "t.json:4: X: GamePlayUI.Levels: must hold one root for each of the 15 levels, got 2"}},
        {R"({ "objects": [ { "name": "Player", "components": [ { "type": "CrosshairGUI", "RayLength": -1 } ] } ] })",
         {"t.json:1: Player: CrosshairGUI.m_crosshairTexture: is required: the default reticle",
          "t.json:1: Player: CrosshairGUI.m_useTexture: is required: the use reticle",
          "t.json:1: Player: CrosshairGUI.DoorSFX: is required: the pranks play it",
          "t.json:1: Player: CrosshairGUI.PopUpSFX: is required: the pranks play it",
          "t.json:1: Player: CrosshairGUI.PickupSFX: is required: the pranks play it",
          "t.json:1: Player: CrosshairGUI.SmashLaptopSFX: is required: the pranks play it",
          "t.json:1: Player: CrosshairGUI.CryTeacherSFX: is required: the pranks play it",
          "t.json:1: Player: CrosshairGUI.Player: is required: the player the cut-scenes switch off",
          "t.json:1: Player: CrosshairGUI.PlayerControls: is required: the controls switched off with the player",
          "t.json:1: Player: CrosshairGUI.RayLength: must be 0 m or more, got -1",
          "t.json:1: Player: CrosshairGUI: needs an AudioSource on its object: every prank sound plays on it"}},
        {R"({ "objects": [ { "name": "Door", "components": [ { "type": "DoorController" } ] } ] })",
         {"t.json:1: Door: DoorController.animator: is required, or an AnimationController on its object: "
          "the controller whose \"Open\" moves the door"}},
        // The escape: the HUD, its stone icons and its fire button.
        {R"({ "objects": [ { "name": "HUD", "components": [ { "type": "UIManager", "StonePngs": ["Icon"],
               "playerControls": "HUD", "watchVideoPanel": "HUD", "noAdsAvailablePanel": "HUD", "GameComplete": "HUD",
               "failDialogue": "HUD", "pauseDialogue": "HUD", "loading": "HUD", "taskCompleteAdAlertPanel": "HUD",
               "StoneParent": "HUD", "EnemyDownPanel": "HUD", "SlingShotPickupPanel": "HUD", "pickUpHand_BTN": "HUD",
               "performTask_BTN": "HUD", "StonePickUp_BTN": "HUD", "SlingShotButton": "HUD",
               "SlingShotShootButton": "Fire", "hintText": null, "bloodImage": null } ] },
             { "name": "Icon" }, { "name": "Fire", "components": [ { "type": "Button" } ] } ] })",
         {"t.json:1: HUD: UIManager.StonePngs[0]: needs an Image: the icon tinted by the stones carried",
          "t.json:6: HUD: UIManager.hintText: is required: the escape HUD shows and hides it",
          "t.json:6: HUD: UIManager.bloodImage: is required: the escape HUD shows and hides it",
          "t.json:6: HUD: UIManager.SlingShotShootButton: needs an Image: the fire button is an Image, a Button and "
          "PointerEvents",
          "t.json:6: HUD: UIManager.SlingShotShootButton: needs a PointerEvents: the fire button is an Image, a Button "
          "and PointerEvents"}},
        // The player's look mask and what it offers.
        {R"({ "objects": [ { "name": "P", "components": [ { "type": "PlayerHandler", "playerCamera": "P",
               "detectionLayerMask": [0, 12] } ] },
             { "name": "Key", "layer": 12, "components": [ { "type": "BoxCollider" } ] },
             { "name": "Lock", "layer": 14, "components": [ { "type": "BoxCollider" },
                 { "type": "InteractableObjects", "objectType": "SilverLock" } ] } ] })",
         {"t.json:2: P: PlayerHandler.detectionLayerMask: must hold layer 10: stones lie on 10, items on 12, locks and "
          "devices on 14",
          "t.json:2: P: PlayerHandler.detectionLayerMask: must hold layer 14: stones lie on 10, items on 12, locks and "
          "devices on 14",
          "t.json:2: P: PlayerHandler.detectionLayerMask: Key is on layer 12 with a collider but has no "
          "InteractableObjects: the look-at ray offers it",
          "t.json:5: Lock: InteractableObjects.objectType: a lock needs a RigidBody on its object: it drops when opened"}},
        // Task objects without the parts their task switches.
        {R"({ "objects": [
             { "name": "Toilet", "components": [ { "type": "InteractableObjects", "objectType": "Toilet" } ],
               "children": [ { "name": "Before" } ] },
             { "name": "Plank", "components": [ { "type": "InteractableObjects", "objectType": "Plank" } ] },
             { "name": "Box", "components": [ { "type": "InteractableObjects", "objectType": "GearBox" } ],
               "children": [ { "name": "Gears" } ] },
             { "name": "Door", "components": [ { "type": "InteractableObjects", "objectType": "FirstDoor" } ] },
             { "name": "Panel", "components": [ { "type": "InteractableObjects", "objectType": "ElectricBox" } ] } ] })",
         {"t.json:2: Toilet: InteractableObjects.objectType: a Toilet needs two children, the look before (0) and after "
          "(1) its use; it has 1",
          "t.json:4: Plank: InteractableObjects.objectType: a Plank needs two children, the look before (0) and after "
          "(1) its use; it has 0",
          "t.json:5: Box: InteractableObjects.objectType: a GearBox needs an AnimationController on its child 0: the "
          "gears it turns",
          "t.json:7: Door: InteractableObjects.objectType: a FirstDoor needs an AnimationController on its object: it "
          "plays when used",
          "t.json:8: Panel: InteractableObjects.objectType: an ElectricBox needs an AnimationController on its object: "
          "it plays when used"}},
        // The slingshot's template: no stone, no trigger, active in the hierarchy.
        {R"({ "objects": [
             { "name": "Sling", "components": [ { "type": "SlingShotMovement", "slingshotpos": "Sling",
                 "StonePos": "Sling", "Stone": "Shot" } ] },
             { "name": "Shot", "components": [ { "type": "RigidBody" }, { "type": "SphereCollider" } ] } ] })",
         {"t.json:3: Sling: SlingShotMovement.Stone: needs a stone: the template is what every shot copies",
          "t.json:3: Sling: SlingShotMovement.Stone: needs a trigger collider: a shot reports the teacher as a trigger "
          "contact",
          "t.json:3: Sling: SlingShotMovement.Stone: is active in the hierarchy: put it under an inactive holder, or it "
          "launches itself"}},
        // The clock's table.
        {R"({ "objects": [ { "name": "Clock", "components": [ { "type": "TimeController", "timecounterText": "L",
               "TimeUptext": "L", "LevelFailPanel": "L", "timeToCompleteLevels": [60, -5, 60] } ] },
             { "name": "L", "components": [ { "type": "Label" } ] } ] })",
         {"t.json:2: Clock: TimeController.timeToCompleteLevels: must hold the seconds of each of the 10 levels, got 3",
          "t.json:2: Clock: TimeController.timeToCompleteLevels[1]: must be 0 or more seconds, got -5"}},
    };
    for (const Case& c : cases) {
        // A new Content for each case, because every scene is added under the same name, "T", and
        // check reports on the content as a whole. With one Content kept across the loop, the
        // scenes of earlier cases could get into the errors of later ones.
        Content content;
        // The scene is passed as text, and "t.json" is just the label its errors begin with. All
        // the expected messages start with that label, so the two have to change together.
        content.addScene("T", c.scene, "t.json");
        // Declared inside the loop so that each case starts from an empty list. The comparison
        // below is with the full list, and anything left from the case before would fail it.
        std::vector<std::string> errors;
        // The result and the list are two separate promises: check has to return false and also
        // say why. An EXPECT lets the comparison below run even if the result is wrong, so the
        // messages that were found are still shown.
        EXPECT_FALSE(content.check(0, errors)) << c.scene;
        // The match is exact, so an extra error fails a case just as a missing one does, and the
        // order counts. That order is the order of the checks, not of the fields: for Dialough the
        // missing DlgBar_Text comes before the negative TimePause, though TimePause is declared
        // first. The same case shows which fields are optional, since Complete_Text and CharText
        // are left out too and give no error. On a mismatch the actual errors are printed as
        // joined lines.
        EXPECT_EQ(errors, c.errors) << joinedLines(errors);
    }
}

// Scenes write an escape object's kind by name; each name stands for its number.
TEST(GameClasses, TheEscapeKindsAreNamedInTheirOrder) {
    // The kinds are read from the registry's description of the objectType field, which holds the
    // names that scene files may use, such as "SilverLock" or "GearBox" in the cases above.
    const ClassInfo* cls = Registry::get().findClass("InteractableObjects");
    // Must stop the test here, since the next line reads through cls.
    ASSERT_NE(cls, nullptr);
    // The field lookup itself isn't checked for null. It relies on InteractableObjects having a
    // field called objectType, the first name in its row in
    // EveryFieldIsRegisteredInDeclarationOrder. If the field is renamed, that row and this line
    // have to change together.
    const TypeDesc* kinds = cls->field("objectType")->type;
    // Checked before the enumerators are compared, so if the field became a plain number or a
    // string, the failure would point at its type and not at a list of names that doesn't match.
    ASSERT_EQ(kinds->kind, Kind::Enum);
    // The numbers run from 0 to 21 without a gap, 22 kinds in all. A kind put in the middle would
    // shift all those after it: a new one before Gear would take 12 and push Gear to 13. Scene
    // files write names and wouldn't notice, but code or data that holds the number would. The
    // names are exact here too, so it is "Boltcutter" with a small c, though a field of
    // PlayerHandler is spelled has_BoltCutter.
    const std::vector<std::pair<std::string, int>> expected = {
        {"Door", 0},        {"FlashLight", 1},  {"Battery", 2},    {"FirstDoor", 3},  {"Plunger", 4},
        {"Toilet", 5},      {"SilverKey", 6},   {"SilverLock", 7}, {"GoldenKey", 8},  {"GoldenLock", 9},
        {"ScrollPaper", 10}, {"SpellDoor", 11}, {"Gear", 12},      {"Boltcutter", 13}, {"Axe", 14},
        {"ElectricBox", 15}, {"Plank", 16},     {"GearBox", 17},   {"Card", 18},      {"CodePanel", 19},
        {"SlingShot", 20},  {"Stone", 21}};
    // Compares name, number and position of each pair at once. A kind added at the end, with the
    // number 22, also fails until it is listed above, so the table stays complete.
    EXPECT_EQ(kinds->enumerators, expected);
}
