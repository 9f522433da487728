#pragma once
// The escape HUD: every panel, button and label the escape components show and hide,
// and the HUD's own operations (pause and resume, the fail panel, home and restart)
// with its three timed routines (a scene load, the task-complete panel, the
// stunned-teacher panel). It colours the stone icons by the stones carried.
#include <string>
#include <vector>

#include "escape/missing_log.h"
#include "platform/core/component.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"

class UIManager : public ph::Component {
public:
    // The HUD of the scene; set at its first-frame start, absent once it is gone.
    static ph::Ref<UIManager> instance;

    // --- scene-set ---------------------------------------------------------
    ph::ObjectRef playerControls;            // child 0 is also switched on by the retry
    ph::ObjectRef watchVideoPanel;           // the video offer after a catch
    ph::ObjectRef noAdsAvailablePanel;
    ph::ObjectRef GameComplete;              // the escape-complete panel
    ph::ObjectRef failDialogue;
    ph::ObjectRef pauseDialogue;
    ph::ObjectRef loading;                   // shown while the next scene loads
    ph::ObjectRef taskCompleteAdAlertPanel;  // game time stands still while it shows
    ph::ObjectRef StoneParent;               // the row of stone icons
    ph::ObjectRef EnemyDownPanel;
    ph::ObjectRef SlingShotPickupPanel;
    std::vector<ph::ObjectRef> StonePngs;    // the stone icons, each with an Image; 0 first
    ph::ObjectRef pickUpHand_BTN;            // take, use and stone buttons: the look-at offers them
    ph::ObjectRef performTask_BTN;
    ph::ObjectRef StonePickUp_BTN;
    ph::ObjectRef SlingShotButton;           // the slingshot into and out of the hand
    ph::ObjectRef SlingShotShootButton;      // the fire button: Image, Button, PointerEvents
    ph::Ref<ph::Label> objective;            // nothing writes it
    ph::Ref<ph::Label> hintText;             // the hint of what the player looks at
    ph::Ref<ph::Image> bloodImage;           // the overlay of a catch

    // The icon tints: a stone carried, a stone missing.
    static constexpr ph::Colour kStoneHeld{1, 1, 1, 1};
    static constexpr ph::Colour kStoneMissing{0.5f, 0.5f, 0.5f, 1};

    // --- lifecycle ---------------------------------------------------------
    void start() override;  // singleton: a second HUD destroys its own object

    // --- operations (HUD controls, the escape components) ---------------------
    void LevelFail();
    void Pause();
    void Resume();
    void Home();
    void Restart();
    void Restart1();  // the restart without an ad
    // Loads the scene in the background, replacing this one; ends when it is done.
    ph::Routine Wait(std::string name);
    // Owned by GameManager: after `time` s of game time, pauses on the task-complete panel.
    ph::Routine ShowTaskCompletePanel(float time);
    // Owned by the stunned teacher: 3 s later, the stunned-teacher panel.
    ph::Routine EnemyDown();
    void StoneImagesUpdate();

    void checkContent(ph::ClassCheck& check) const;

private:
    void showInterstitial();
    MissingLog missing_;
};
