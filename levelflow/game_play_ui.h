#pragma once
// The prank-level controller: one per "GamePlay" scene, which holds all fifteen levels
// side by side. At load it makes the scene the level saved under "Level" (its
// instruction typed in, the player and controls switched for it); Play switches the
// level's root on; it owns the pause, fail and complete panels and the ways out (next,
// restart, home). It keeps no level number: each decision reads "Level" afresh.
//
// Other components end the level through Instance: the prank logic and the level-3
// cut-scene call OnComplete, the time limit and a catching teacher OnFail. Both set the
// time scale to 0, which freezes the time limit and every delayed call of the level.
#include <vector>

#include "levelflow/dialough.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"

class GamePlayUI : public ph::Component {
public:
    // The controller of the scene now loaded; set at its wake, reads as absent once
    // that scene is gone.
    static ph::Ref<GamePlayUI> Instance;

    // --- scene-set ---------------------------------------------------------
    std::vector<ph::ObjectRef> Levels;  // one root per level 0..14, all inactive until Play
    ph::ObjectRef Player;               // the first-person player
    ph::ObjectRef PlayerControls;       // the on-screen touch controls
    ph::ObjectRef PausePanel;
    ph::ObjectRef FailPanel;
    ph::ObjectRef CompletePanel;
    ph::ObjectRef Mobile;               // switched on at the start of level 4 only
    ph::ObjectRef InstructionPanel;     // shown from load until Play
    ph::ObjectRef Frame;                // switched off at the start of levels 4 and 11
    ph::Ref<Dialough> Instruction;      // the bar the level's instruction is typed into
    ph::Ref<ph::AudioSource> AS;        // found on this object at wake
    ph::AudioClipRef LevelCompleteSFX;  // once, by OnComplete
    ph::AudioClipRef LevelFailedSFX;    // once, by OnFail

    // The instruction of each level, typed in at its start.
    static const char* const kInstructions[15];

    // --- lifecycle ---------------------------------------------------------
    void wake() override;   // Instance, time scale 1, 60 frames a second, AS
    void start() override;  // the level's instruction and object switches

    // --- operations (buttons; OnFail and OnComplete also from other components) --
    void OnPlay();
    void OnPause();
    void OnResume();
    void OnFail();
    void OnComplete();
    void OnHome();
    void OnRestart();
    void OnNext();

    void checkContent(ph::ClassCheck& check) const;
};

// The look-at component of the active object tagged "Player" switched on or off;
// nothing when no such object is active (level 3 before its cut-scene hands over).
void setPlayerLookAt(ph::World& world, bool enabled);
