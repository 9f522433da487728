/*
 * Turns what the player looks at into state that the actions can use. At wake the reticle gets its
 * rectangle, and start fetches the audio source and zeroes "Gas". From then on update casts one
 * ray per frame, compares the hit object's tag with the table of look-at rows, and raises member
 * flags or runs a row's own handler, which may consult saved keys and open a hint box. A ray that
 * misses goes to resetLook, the counterpart that lowers the listed flags. onGui draws from the two
 * reticle bools update left behind. Apart from play, checkContent tests the placed content against
 * the same fields and tags.
 */
#include "prank/crosshair_gui.h"

#include <vector>

#include "levelflow/saved_keys.h"
#include "platform/content/class_check.h"
#include "platform/core/world.h"
#include "platform/core/collider.h"
#include "platform/physics/checks.h"
#include "platform/physics/physics.h"
#include "platform/ui/ui.h"

// Static, so a new CrosshairGUI after a scene load finds the value the last one left. While it is
// false, lookMainDoorLocked shows neither hint nor pop-up sound for a locked door, just the use
// reticle.
bool CrosshairGUI::MainDoorText = true;

namespace {

// What a frame whose ray meets nothing clears. The seven bools left out (PlayerKey,
// SmashHammer, ThrowMobile, Pizza, Stick, BreakTV, SofaPinPoint) stay raised for the
// rest of the level, so their rows keep firing.
constexpr bool CrosshairGUI::*kResetFlags[] = {
    &CrosshairGUI::PickKey,          &CrosshairGUI::MainDoorAnim,     &CrosshairGUI::OnlyMainDoor,
    &CrosshairGUI::ThrowLighter,     &CrosshairGUI::TercDoorAnim,     &CrosshairGUI::ScrewDriver,
    &CrosshairGUI::BathroomDoorAnim, &CrosshairGUI::Lighter,          &CrosshairGUI::Scissor,
    &CrosshairGUI::CupboardDoor,     &CrosshairGUI::Gas,              &CrosshairGUI::PlayerGasAnim,
    &CrosshairGUI::HammerDraw,       &CrosshairGUI::Hammer,           &CrosshairGUI::Drawer,
    &CrosshairGUI::Mobile,           &CrosshairGUI::Book,             &CrosshairGUI::Dress,
    &CrosshairGUI::Bell,             &CrosshairGUI::Needle,           &CrosshairGUI::InnerDoorAnim,
    &CrosshairGUI::MouseTrap,        &CrosshairGUI::MouseTrapOnTable, &CrosshairGUI::Newspaper,
    &CrosshairGUI::RoomSaw,          &CrosshairGUI::ChairCut,         &CrosshairGUI::Cash,
    &CrosshairGUI::Bomb,             &CrosshairGUI::KitchenPlantPoint, &CrosshairGUI::KitchenPan,
    &CrosshairGUI::PanPoint,         &CrosshairGUI::Door1,            &CrosshairGUI::Door2,
    &CrosshairGUI::Door3,            &CrosshairGUI::Door4,            &CrosshairGUI::Door5,
    &CrosshairGUI::Door6,            &CrosshairGUI::Door7,            &CrosshairGUI::Door8,
    &CrosshairGUI::Door9,            &CrosshairGUI::Door10,           &CrosshairGUI::Door11,
};

// The hint boxes the same frame closes; an unset one is passed over.
constexpr ph::ObjectRef CrosshairGUI::*kHintBoxes[] = {
    &CrosshairGUI::UnlockMainDoorTextBox, &CrosshairGUI::ScrewDriverTextBox, &CrosshairGUI::FindLighterTextBox,
    &CrosshairGUI::LaptopCrashTextBox,    &CrosshairGUI::SteamBathGasTextBox,
};

// "look-at row 7", made once: the hint rows name themselves when content is missing.
const char* lookRowName(int row) {
    // Built on the first call and never changed afterwards, so the pointers handed out stay good
    // until the program ends.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        // Counts from 0 although the rows start at 1: the 49 strings let a row number index the
        // vector directly, so row 7 reads names[7]. A table grown past 48 needs this bound raised
        // with it, since the lookup has no range check.
        for (int k = 0; k <= 48; ++k) v.push_back("look-at row " + std::to_string(k));
        return v;
    }();
    return names[size_t(row)].c_str();
}

}  // namespace

// Top to bottom; every row whose tag matches applies (the three "maindoor" rows in order).
const CrosshairGUI::LookRow CrosshairGUI::kLookRows[48] = {
    {1, "key", &CrosshairGUI::PickKey, nullptr},
    {2, "maindoor", nullptr, &CrosshairGUI::lookMainDoorWithKey},
    {3, "maindoor", nullptr, &CrosshairGUI::lookMainDoorLocked},
    {4, "maindoor", nullptr, &CrosshairGUI::lookMainDoor},
    {5, "door", &CrosshairGUI::InnerDoorAnim, nullptr},
    {6, "tercdoor", &CrosshairGUI::TercDoorAnim, nullptr},
    {7, "bathroomdoor", nullptr, &CrosshairGUI::lookBathroomDoor},
    {8, "scredriver", &CrosshairGUI::ScrewDriver, nullptr},
    {9, "lighter", &CrosshairGUI::Lighter, nullptr},
    {10, "bathroomblind", nullptr, &CrosshairGUI::lookBathroomBlind},
    {11, "hammerdraw", &CrosshairGUI::HammerDraw, nullptr},
    {12, "hammer", &CrosshairGUI::Hammer, nullptr},
    {13, "laptop", nullptr, &CrosshairGUI::lookLaptop},
    {14, "mousetrap", &CrosshairGUI::MouseTrap, nullptr},
    {15, "mousetrapontable", &CrosshairGUI::MouseTrapOnTable, nullptr},
    {16, "newspaper", &CrosshairGUI::Newspaper, nullptr},
    {17, "drawer", &CrosshairGUI::Drawer, nullptr},
    {18, "mobile", &CrosshairGUI::Mobile, nullptr},
    {19, "book", &CrosshairGUI::Book, nullptr},
    {20, "scissor", &CrosshairGUI::Scissor, nullptr},
    {21, "cupboarddoor", &CrosshairGUI::CupboardDoor, nullptr},
    {22, "dress", &CrosshairGUI::Dress, nullptr},
    {23, "bell", &CrosshairGUI::Bell, nullptr},
    {24, "pizza", &CrosshairGUI::Pizza, nullptr},
    {25, "stick", &CrosshairGUI::Stick, nullptr},
    {26, "breaktv", &CrosshairGUI::BreakTV, nullptr},
    {27, "needle", &CrosshairGUI::Needle, nullptr},
    {28, "sofapinpoint", &CrosshairGUI::SofaPinPoint, nullptr},
    {29, "bathroomblindlevel12", nullptr, &CrosshairGUI::lookSteamBathBlind},
    {30, "gas", &CrosshairGUI::Gas, nullptr},
    {31, "bomb", &CrosshairGUI::Bomb, nullptr},
    {32, "kitchenplantpoint", &CrosshairGUI::KitchenPlantPoint, nullptr},
    {33, "upperkitchenpan", &CrosshairGUI::KitchenPan, nullptr},
    {34, "panpoint", &CrosshairGUI::PanPoint, nullptr},
    {35, "roomsaw", &CrosshairGUI::RoomSaw, nullptr},
    {36, "chaircuttingpoint", &CrosshairGUI::ChairCut, nullptr},
    {37, "cash", &CrosshairGUI::Cash, nullptr},
    {38, "door1", &CrosshairGUI::Door1, nullptr},
    {39, "door2", &CrosshairGUI::Door2, nullptr},
    {40, "door3", &CrosshairGUI::Door3, nullptr},
    {41, "door4", &CrosshairGUI::Door4, nullptr},
    {42, "door5", &CrosshairGUI::Door5, nullptr},
    {43, "door6", &CrosshairGUI::Door6, nullptr},
    {44, "door7", &CrosshairGUI::Door7, nullptr},
    {45, "door8", &CrosshairGUI::Door8, nullptr},
    {46, "door9", &CrosshairGUI::Door9, nullptr},
    {47, "door10", &CrosshairGUI::Door10, nullptr},
    {48, "door11", &CrosshairGUI::Door11, nullptr},
};

// --- lifecycle ---------------------------------------------------------------------

// Once, centred on the screen of this moment: no later resize moves it. The use
// reticle's size wins when both are on; neither leaves it zero (nothing drawn).
void CrosshairGUI::wake() {
    // With no Ui service the rectangle keeps the value it had; nothing later in the look-at
    // computes it again.
    auto* ui = world().service<ph::Ui>();
    if (!ui) return;
    ph::Gui& gui = ui->gui();
    auto centre = [&](const ph::TextureRef& texture) {
        // Equal margins on both sides: a texture 64 wide on a screen 1280 wide gets x = (1280 -
        // 64) / 2 = 608. A texture larger than the screen gets a negative position and hangs over
        // both edges evenly.
        const ph::TextureSize size = gui.textureSize(texture);
        m_crosshairRect = {float((gui.screenWidth() - size.width) / 2), float((gui.screenHeight() - size.height) / 2),
                           float(size.width), float(size.height)};
    };
    // Depends on the reticle bools as the scene set them, before any look-at has run. Swapping
    // reticles later does not come back here, so a use reticle first shown during play is drawn at
    // the size of the default texture if that was the one on at wake.
    if (m_DefaultReticle) centre(m_crosshairTexture);
    if (m_UseReticle) centre(m_useTexture);
}

// A "Gas" of 1 left from an earlier play would let lookSteamBathBlind raise PlayerGasAnim on the
// first look, hence the reset. The keys read by lookLocked and the main door rows get no such
// reset here.
void CrosshairGUI::start() {
    AS = object().getComponent<ph::AudioSource>();
    world().setInt(saved::Gas, 0);
}

void CrosshairGUI::update() {
    // Looked up anew in each update, so a cut-scene or a load that changes the main camera is
    // followed in the next one. If there is none, playerCam is cleared as well.
    ph::Camera* cam = ph::Camera::main(world());
    if (playerCam.get() != cam) playerCam = cam;
    auto* physics = world().service<ph::Physics>();
    if (!cam || !physics) {
        if (!cam)
            warnOnce("a main camera", "look-at", "(an enabled Camera tagged \"MainCamera\") is missing: nothing is looked at");
        else warnOnce("the physics service", "look-at", "is missing: nothing is looked at");
        // Not the same as a miss: resetLook is not called, so flags, hints and reticle stay as the
        // last completed look left them.
        return;
    }
    ph::RayHit hit;
    // Anything farther than RayLength counts as nothing met: with the default of 3, a key 3.5 m
    // away behaves like empty air and resets the look.
    if (!physics->raycast(ph::Physics::centreRay(*cam), RayLength, hit)) {
        resetLook();
        return;
    }
    // Raises only: a hit on an untagged collider or an unknown tag changes nothing.
    const std::string_view tag = hit.collider->object().tag();
    // No break after a match, because "maindoor" stands in three rows that must all run. Tags are
    // compared whole, so "hammerdraw" does not match "hammer". Flags also add up between misses: a
    // gaze that slides from "key" straight to "door1" leaves both PickKey and Door1 raised until a
    // frame's ray meets nothing.
    for (const LookRow& r : kLookRows) {
        if (tag != r.tag) continue;
        // A row fills exactly one of flag and own. One with neither would call through a null
        // member pointer below, so a new row must keep to this.
        if (r.flag) {
            this->*r.flag = true;
            useReticleOn();
        } else {
            (this->*r.own)(r.number);
        }
    }
}

// Both share the one rectangle; the use reticle goes over the default one.
void CrosshairGUI::onGui() {
    auto* ui = world().service<ph::Ui>();
    if (!ui) return;
    ph::Gui& gui = ui->gui();
    // m_bIsCrosshairVisible holds back the default reticle alone; the use reticle is drawn
    // whatever its value.
    if (m_bIsCrosshairVisible && m_DefaultReticle) gui.drawTexture(m_crosshairRect, m_crosshairTexture);
    if (m_UseReticle) gui.drawTexture(m_crosshairRect, m_useTexture);
}

// --- the look-at's rows of their own ----------------------------------------------------

void CrosshairGUI::useReticleOn() {
    // The pair is written together here and in resetLook, so after either call exactly one reticle
    // is on, even if the scene began with both or neither.
    m_DefaultReticle = false;
    m_UseReticle = true;
}

// The box again, and (but for the steam bath) the pop-up once more in every frame of
// the look.
void CrosshairGUI::showHint(const ph::ObjectRef& box, const char* field, int row) {
    // Safe to repeat each frame: the box is merely set active again. It stays open when the gaze
    // moves on to another collider, and resetLook closes it at the next miss.
    if (box) box->setActive(true);
    else warnOnce(field, lookRowName(row), "is not set; the hint is not shown");
}

void CrosshairGUI::lookMainDoorWithKey(int row) {
    // Leaving before the reticle is switched loses nothing, since rows 3 and 4 match the same tag
    // and switch it in the same frame.
    if (!PlayerKey) return;
    useReticleOn();
    // Closes the hint ahead of row 3, which can open the same box again in this frame while
    // MainDoorText is true and the saved key is neither 1 nor 2. The order of the rows therefore
    // decides what is seen.
    if (UnlockMainDoorTextBox) UnlockMainDoorTextBox->setActive(false);
    else warnOnce("UnlockMainDoorTextBox", lookRowName(row), "is not set; the hint is not closed");
    MainDoorAnim = true;
}

// Without the key in hand: "maindoorunlock" 1 (taken, then a restart) still opens it.
void CrosshairGUI::lookMainDoorLocked(int row) {
    useReticleOn();
    // By value: 1 raises MainDoorAnim here; 2 does nothing here and is left to row 4; any other
    // value, such as 0, brings the hint and its sound, provided MainDoorText is still true.
    const int unlock = world().getInt(saved::maindoorunlock);
    if (unlock == 1) {
        MainDoorAnim = true;
    } else if (MainDoorText && unlock != 2) {
        showHint(UnlockMainDoorTextBox, "UnlockMainDoorTextBox", row);
        play(PopUpSFX, lookRowName(row), "PopUpSFX");
    }
}

void CrosshairGUI::lookMainDoor(int) {
    // Raised on every look at the door, locked or not, whereas MainDoorAnim needs the key in hand
    // or a saved value of 1 or 2.
    OnlyMainDoor = true;
    useReticleOn();
    // Completes row 3: that one handles the value 1 and this one 2, so with either value a look
    // raises MainDoorAnim even when PlayerKey is false.
    if (world().getInt(saved::maindoorunlock) == 2) MainDoorAnim = true;
}

void CrosshairGUI::lookBathroomDoor(int row) {
    // BathroomDoorAnim goes by reference, so lookLocked raises the member itself. It is among the
    // reset flags and has to be earned again by a new look after each miss.
    lookLocked(row, saved::bathroomdoorunlock, BathroomDoorAnim, ScrewDriverTextBox, "ScrewDriverTextBox");
}

void CrosshairGUI::lookBathroomBlind(int row) {
    // The saved key read here is a different thing from the Lighter flag, which row 9 raises for a
    // look at the lighter and a miss lowers again.
    lookLocked(row, saved::lighter, ThrowLighter, FindLighterTextBox, "FindLighterTextBox");
}

void CrosshairGUI::lookLaptop(int row) {
    // Of the three flags passed to lookLocked, SmashHammer is the one resetLook does not lower: a
    // single look with the key at 1 is enough, even if the player then looks away.
    lookLocked(row, saved::Hammer, SmashHammer, LaptopCrashTextBox, "LaptopCrashTextBox");
}

// Once the item's saved key reads 1 the target is open (for good: the key stays 1 in
// later plays); until then its hint, popping in every frame of the look.
void CrosshairGUI::lookLocked(int row, const char* key, bool& open, const ph::ObjectRef& hint, const char* hintField) {
    useReticleOn();
    // Compared with 1 exactly: 0 and 2 both count as locked. Opening does not close a hint that is
    // still up from an earlier frame; resetLook does so at the next miss.
    if (world().getInt(key) == 1) {
        open = true;
    } else {
        showHint(hint, hintField, row);
        play(PopUpSFX, lookRowName(row), "PopUpSFX");
    }
}

// The one silent hint; a "Gas" other than 0 or 1 does nothing at all.
void CrosshairGUI::lookSteamBathBlind(int row) {
    // Values other than 0 and 1 must leave the reticle alone too, which is why the switch sits
    // inside both branches and not ahead of them as in lookLocked.
    const int gas = world().getInt(saved::Gas);
    if (gas == 0) {
        useReticleOn();
        showHint(SteamBathGasTextBox, "SteamBathGasTextBox", row);
    } else if (gas == 1) {
        PlayerGasAnim = true;
        useReticleOn();
    }
}

// Runs on every frame that misses, not just the first, so it must stay harmless when repeated.
// Anything else that opens one of the listed boxes or raises a listed flag loses it again at the
// next miss.
void CrosshairGUI::resetLook() {
    m_DefaultReticle = true;
    m_UseReticle = false;
    // The list holds just the hints opened by looking. Instruction boxes such as BombTextBox and
    // CutDressTextBox are left out, so a glance at empty air does not close them.
    for (auto box : kHintBoxes)
        if (this->*box) (this->*box)->setActive(false);
    for (auto flag : kResetFlags) this->*flag = false;
}

// --- missing content -------------------------------------------------------------------

void CrosshairGUI::warnOnce(std::string_view what, const char* row, std::string_view problem) {
    // Callers sit in code that runs every frame, so without this test a missing box would fill the
    // log. The key is the field or tag alone, not the row: if UnlockMainDoorTextBox is unset,
    // whichever of rows 2 and 3 meets it first is logged and the other stays silent.
    if (warned_.find(what) != warned_.end()) return;
    warned_.emplace(what);
    log(object().path() + " (CrosshairGUI) " + row + ": " + std::string(what) + " " + std::string(problem));
}

// --- content checks --------------------------------------------------------------------

namespace {

// The scene-set references of each level, 0..14: a level is wired whole or not at all
// (a level not wired yet passes until its content lands).
const std::vector<const char*> kLevelFields[15] = {
    {"UnlockMainDoorTextBox", "KeyToFind", "PlayerHandKey"},
    {"LaptopCrashTextBox", "TeacherCryLawn", "DrawHammer", "PlayerHammer", "TeacherWalkingInLawn", "LaptopShock"},
    {"MobileDrawer", "MobilePlayer", "ThrowPointTextBox", "ThrowPoint", "teacherWalkingInCoridor", "SceneLevel5"},
    {"MouseTrapKitchen", "MouseTrapFP", "MouseTrapTable", "MouseTraponTableDetector", "PlayerOutForScene4",
     "Scene4", "Scene3"},
    {"ScrewDriverTextBox", "FindLighterTextBox", "ScrewDriverTable", "ScrewDriverPlayer", "LighterKitchen",
     "LighterPlayer", "Fire", "TeacherCry"},
    {"ShelveBook", "PlayerBook", "HomeOutPoint", "Level6Scene", "TeacherWalkingLibrary"},
    {"ShelveScissor", "PlayerScissor", "RoomCupboards", "CutDressTextBox", "RealDress", "CutDress", "Level7Scene",
     "TeacherWalkingCoridorLevel7"},
    {"DoorBell", "CutSceneLevel8", "TeacherWalkingLevel8"},
    {"TeacherWalkingLevel9", "SceneLevel9"},
    {"LawnStick", "PlayerStick", "Broken", "BreakTVObject"},
    {"RoomNeedle", "PlayerNeedle", "SofaNeedle", "SofaPinPointSFX", "TeacherWalkingLevel11", "LevelScene11"},
    {"SteamBathGasTextBox", "TableGas", "PlayerGas", "WhiteSmoke", "GreenSmoke", "TeacherBathTab",
     "TeacherScene12"},
    {"TableBomb", "PlayerBomb", "KitchenPlantPointSFX", "KitchenBomb", "UpperKitchenPan", "PlayerHandPan",
     "LowerKitchenPan", "BombTextBox", "UpperKitchenPanTextBox", "TeacherWalkingCoridorLevel13", "Level13Scene"},
    {"SawInTehRoom", "PlayerHandSaw", "ChairCuttingPoint", "ChairCuttingSaw", "SawTextBox",
     "TeacherWalkingLevel14", "Level14Scene"},
    {"RoomCash", "PlayerCash", "CashOutPoint", "CashTextBox"},
};

// What the objects found by tag must carry, disabled in the file: the rows enable it.
// A tag is checked once its level is wired (-1: once any level is).
struct TagNeed {
    const char* tag;
    // An index into kLevelFields, counted from 0, and not the number found in field names: "bell"
    // has 7, the group that contains CutSceneLevel8.
    int level;
    // When both are set, one object must carry both. That is the case for "newspaper"; "panpoint"
    // asks for the collider alone.
    bool animator, collider;
};
// Not limited to look-at targets: "hammerplayer", "mobileplayer" and "playergas", for instance,
// have no row in kLookRows. A tag added here is checked even if nothing looks at it.
const TagNeed kTagNeeds[] = {
    {"maindoor", -1, true, false},     {"bathroomdoor", 4, true, false},  {"tercdoor", -1, true, false},
    {"door1", -1, true, false},        {"door2", -1, true, false},        {"door3", -1, true, false},
    {"door4", -1, true, false},        {"door5", -1, true, false},        {"door6", -1, true, false},
    {"door7", -1, true, false},        {"door8", -1, true, false},        {"door9", -1, true, false},
    {"door10", -1, true, false},       {"door", 3, true, false},          {"throwlighter", 4, true, false},
    {"hammerdraw", 1, true, false},    {"hammerplayer", 1, true, false},  {"newspaper", 3, true, true},
    {"drawer", 2, true, false},        {"mobileplayer", 2, true, false},  {"cupboarddoor", 6, true, false},
    {"scissorplayer", 6, true, false}, {"bell", 7, true, false},          {"pizza", 8, true, false},
    {"playerstick", 9, true, false},   {"playergas", 11, true, false},    {"panpoint", 12, false, true},
};

}  // namespace

// Goes on after each failure instead of returning, so one pass can report everything that is
// wrong. The levels have to be examined before the tags, because the tag checks read wired and
// anyWired.
void CrosshairGUI::checkContent(ph::ClassCheck& check) const {
    if (!check.written("m_crosshairTexture")) check.fail("m_crosshairTexture", "is required: the default reticle");
    if (!check.written("m_useTexture")) check.fail("m_useTexture", "is required: the use reticle");
    for (const char* f : {"DoorSFX", "PopUpSFX", "PickupSFX", "SmashLaptopSFX", "CryTeacherSFX"})
        if (!check.written(f)) check.fail(f, "is required: the pranks play it");
    if (!check.target("Player")) check.fail("Player", "is required: the player the cut-scenes switch off");
    if (!check.target("PlayerControls"))
        check.fail("PlayerControls", "is required: the controls switched off with the player");
    // Written as a negated comparison so that NaN fails as well: NaN >= 0 is false, where a plain
    // RayLength < 0 would let it through. Zero passes.
    if (!(RayLength >= 0)) check.fail("RayLength", "must be 0 m or more, got " + ph::shortNumber(RayLength));
    // If the class is not registered the check is skipped, not failed. A negative index from
    // findComponent means the object has no such component.
    const ph::ClassInfo* audioSource = ph::Registry::get().findClass("AudioSource");
    if (audioSource && check.object().findComponent(*audioSource) < 0)
        check.fail("needs an AudioSource on its object: every prank sound plays on it");

    bool wired[15] = {}, anyWired = false;
    for (int level = 0; level < 15; ++level) {
        // Gathered before it is known whether the level is wired, since the first field may be
        // missing and a later one set. With DoorBell alone set, level 7 reports CutSceneLevel8 and
        // TeacherWalkingLevel8; with none of the three set, the list is dropped unread.
        std::vector<const char*> missing;
        for (const char* f : kLevelFields[level]) {
            if (check.target(f)) wired[level] = true;
            else missing.push_back(f);
        }
        anyWired = anyWired || wired[level];
        if (wired[level])
            for (const char* f : missing)
                check.fail(f, "is required once level " + std::to_string(level) + " is wired (its other objects are set)");
    }

    const ph::ClassInfo* animator = ph::Registry::get().findClass("AnimationController");
    const ph::ClassInfo* box = ph::Registry::get().findClass("BoxCollider");
    // The tag checks need both classes to search by, so they are left out altogether when either
    // is not registered.
    if (!animator || !box) return;
    for (const TagNeed& need : kTagNeeds) {
        const std::vector<ph::PlacedObject> tagged = check.objectsTagged(need.tag);
        // One suitable object is enough; others with the same tag may lack the components.
        bool carried = false;
        std::string seen;
        for (const ph::PlacedObject& o : tagged) {
            const int a = o.findComponent(*animator), b = o.findComponent(*box);
            // Applies to every object with a listed tag, whether or not its level is wired, and
            // even where the table asks just for a collider.
            if (a >= 0 && o.componentEnabled(a))
                check.fail(std::string("tag \"") + need.tag + "\": " + o.path() +
                           ": its AnimationController is enabled in the file, so it would play at load; disable it");
            // An enabled component counts as not carried. An object whose animator is enabled can
            // therefore cause two failures: the one above, and the one after the loop if no other
            // object meets the need.
            const bool hasAnimator = a >= 0 && !o.componentEnabled(a), hasBox = b >= 0 && !o.componentEnabled(b);
            // Both needs are tested on the same object: for "newspaper", an animator on one object
            // and a box on another do not add up.
            if ((!need.animator || hasAnimator) && (!need.collider || hasBox)) carried = true;
            // The first path gets a leading space and later ones a comma, so the message ends
            // "tagged: A, B", or "tagged: none" when nothing has the tag.
            seen += (seen.empty() ? " " : ", ") + o.path();
        }
        // The conditional keeps -1 from ever being used as an index: such a tag looks at anyWired
        // instead. "maindoor" is thus required as soon as any level has one object set, but "bell"
        // not until level 7 has.
        if (carried || !(need.level < 0 ? anyWired : wired[need.level])) continue;
        // The last wording also covers a row that asks for neither, but such a need is met by any
        // tagged object, and the table has none.
        const char* what = need.animator && need.collider ? "a disabled AnimationController and a disabled BoxCollider"
                           : need.animator               ? "a disabled AnimationController"
                                                         : "a disabled BoxCollider";
        check.fail(std::string("tag \"") + need.tag + "\": no object with it carries " + what +
                   ", which its rows enable; tagged:" + (seen.empty() ? " none" : seen));
    }
}

// checkContent and kLevelFields spell these field names as plain strings, which the compiler does
// not compare with the members. Renaming a field means changing it here and there together.
PH_COMPONENT(CrosshairGUI, PH_FIELD(m_crosshairTexture), PH_FIELD(m_useTexture), PH_FIELD(RayLength),
             PH_FIELD(m_DefaultReticle), PH_FIELD(m_UseReticle), PH_FIELD(m_ShowCursor),
             PH_FIELD(m_bIsCrosshairVisible), PH_FIELD(m_crosshairRect), PH_FIELD(playerAim), PH_FIELD(playerCam),
             PH_FIELD(AS), PH_FIELD(DoorSFX), PH_FIELD(PopUpSFX), PH_FIELD(PickupSFX), PH_FIELD(SmashLaptopSFX),
             PH_FIELD(CryTeacherSFX), PH_FIELD(Player), PH_FIELD(PlayerControls), PH_FIELD(MainDoorText),
             PH_FIELD(PickKey), PH_FIELD(PlayerKey), PH_FIELD(MainDoorAnim), PH_FIELD(OnlyMainDoor),
             PH_FIELD(UnlockMainDoorTextBox), PH_FIELD(KeyToFind), PH_FIELD(PlayerHandKey), PH_FIELD(HammerDraw),
             PH_FIELD(Hammer), PH_FIELD(SmashHammer), PH_FIELD(LaptopCrashTextBox), PH_FIELD(TeacherCryLawn),
             PH_FIELD(DrawHammer), PH_FIELD(PlayerHammer), PH_FIELD(TeacherWalkingInLawn), PH_FIELD(LaptopShock),
             PH_FIELD(Drawer), PH_FIELD(Mobile), PH_FIELD(ThrowMobile), PH_FIELD(MobileDrawer),
             PH_FIELD(MobilePlayer), PH_FIELD(ThrowPointTextBox), PH_FIELD(ThrowPoint),
             PH_FIELD(teacherWalkingInCoridor), PH_FIELD(SceneLevel5), PH_FIELD(InnerDoorAnim), PH_FIELD(MouseTrap),
             PH_FIELD(MouseTrapOnTable), PH_FIELD(Newspaper), PH_FIELD(MouseTrapKitchen), PH_FIELD(MouseTrapFP),
             PH_FIELD(MouseTrapTable), PH_FIELD(MouseTraponTableDetector), PH_FIELD(PlayerOutForScene4),
             PH_FIELD(Scene4), PH_FIELD(Scene3), PH_FIELD(TercDoorAnim), PH_FIELD(ScrewDriver),
             PH_FIELD(BathroomDoorAnim), PH_FIELD(Lighter), PH_FIELD(ThrowLighter), PH_FIELD(ScrewDriverTextBox),
             PH_FIELD(FindLighterTextBox), PH_FIELD(ScrewDriverTable), PH_FIELD(ScrewDriverPlayer),
             PH_FIELD(LighterKitchen), PH_FIELD(LighterPlayer), PH_FIELD(Fire), PH_FIELD(TeacherCry), PH_FIELD(Book),
             PH_FIELD(ShelveBook), PH_FIELD(PlayerBook), PH_FIELD(HomeOutPoint), PH_FIELD(Level6Scene),
             PH_FIELD(TeacherWalkingLibrary), PH_FIELD(Scissor), PH_FIELD(CupboardDoor), PH_FIELD(Dress),
             PH_FIELD(ShelveScissor), PH_FIELD(PlayerScissor), PH_FIELD(RoomCupboards), PH_FIELD(CutDressTextBox),
             PH_FIELD(RealDress), PH_FIELD(CutDress), PH_FIELD(Level7Scene), PH_FIELD(TeacherWalkingCoridorLevel7),
             PH_FIELD(Bell), PH_FIELD(DoorBell), PH_FIELD(CutSceneLevel8), PH_FIELD(TeacherWalkingLevel8),
             PH_FIELD(Pizza), PH_FIELD(TeacherWalkingLevel9), PH_FIELD(SceneLevel9), PH_FIELD(Stick),
             PH_FIELD(BreakTV), PH_FIELD(LawnStick), PH_FIELD(PlayerStick), PH_FIELD(Broken), PH_FIELD(BreakTVObject),
             PH_FIELD(Needle), PH_FIELD(SofaPinPoint), PH_FIELD(RoomNeedle), PH_FIELD(PlayerNeedle),
             PH_FIELD(SofaNeedle), PH_FIELD(SofaPinPointSFX), PH_FIELD(TeacherWalkingLevel11), PH_FIELD(LevelScene11),
             PH_FIELD(Gas), PH_FIELD(PlayerGasAnim), PH_FIELD(SteamBathGasTextBox), PH_FIELD(TableGas),
             PH_FIELD(PlayerGas), PH_FIELD(WhiteSmoke), PH_FIELD(GreenSmoke), PH_FIELD(TeacherBathTab),
             PH_FIELD(TeacherScene12), PH_FIELD(Bomb), PH_FIELD(KitchenPlantPoint), PH_FIELD(KitchenPan),
             PH_FIELD(PanPoint), PH_FIELD(TableBomb), PH_FIELD(PlayerBomb), PH_FIELD(KitchenPlantPointSFX),
             PH_FIELD(KitchenBomb), PH_FIELD(UpperKitchenPan), PH_FIELD(PlayerHandPan), PH_FIELD(LowerKitchenPan),
             PH_FIELD(BombTextBox), PH_FIELD(UpperKitchenPanTextBox), PH_FIELD(TeacherWalkingCoridorLevel13),
             PH_FIELD(Level13Scene), PH_FIELD(RoomSaw), PH_FIELD(ChairCut), PH_FIELD(SawInTehRoom),
             PH_FIELD(PlayerHandSaw), PH_FIELD(ChairCuttingPoint), PH_FIELD(ChairCuttingSaw), PH_FIELD(SawTextBox),
             PH_FIELD(TeacherWalkingLevel14), PH_FIELD(Level14Scene), PH_FIELD(Cash), PH_FIELD(RoomCash),
             PH_FIELD(PlayerCash), PH_FIELD(CashOutPoint), PH_FIELD(CashTextBox), PH_FIELD(Door1), PH_FIELD(Door2),
             PH_FIELD(Door3), PH_FIELD(Door4), PH_FIELD(Door5), PH_FIELD(Door6), PH_FIELD(Door7), PH_FIELD(Door8),
             PH_FIELD(Door9), PH_FIELD(Door10), PH_FIELD(Door11), PH_OP(PickUp), PH_OP(PerformAction),
             PH_OP(DoorAnimOff), PH_OP(CryTeacherBathroom), PH_OP(CryTeacherLawn), PH_OP(ThrowPointTextBoxwait),
             PH_OP(PlayerMobilewait), PH_OP(CutDressTextBoxWait), PH_OP(Level7Scenewait), PH_OP(SceneLevel8),
             PH_OP(SceneLevel9wait), PH_OP(SceneLevel11), PH_OP(PlayerGasOFF), PH_OP(BombPickTextBox),
             PH_OP(SceneLevel13), PH_OP(SawTextBoxWait), PH_OP(ChairCuttingSawWait), PH_OP(CashTextBoxOff),
             PH_OP(OnComplete), PH_CHECK(checkContent));
