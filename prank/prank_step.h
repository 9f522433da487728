#pragma once
// The rows that the pick-up and action buttons, the delayed calls and the trigger zones
// of CrosshairGUI run: a condition and a list of steps, as data, so each table reads
// row by row as the level designer plans it.
//
//   {"K2", &CrosshairGUI::Hammer, nullptr, 0,
//    {PRANK_PLAY(PickupSFX), PRANK_OFF(DrawHammer), PRANK_ON(PlayerHammer), prankKey("Hammer", 1)}},
#include <cstdint>
#include <vector>

#include "prank/crosshair_gui.h"

struct PrankStep {
    enum class Kind : uint8_t {
        Play,       // `clip` once on AS
        On,         // `object` active
        Off,        // `object` inactive
        Raise,      // `flag` <- true
        Key,        // saved key `name` <- `value`
        Animate,    // the AnimationController of the active object tagged `name` enabled
        Collider,   // the BoxCollider of the active object tagged `name` enabled
        OpenDoor,   // Animate `name`, then DoorSFX
        Later,      // operation `name` called in `seconds` of game time
        KeyInHand,  // MainDoorText <- false: the main door's hint is done with for the run
        Complete,   // the level controller's OnComplete
    };
    Kind kind;
    const char* name;  // the field, tag, saved key or operation it names (and logs)
    ph::ObjectRef CrosshairGUI::*object = nullptr;
    ph::AudioClipRef CrosshairGUI::*clip = nullptr;
    bool CrosshairGUI::*flag = nullptr;
    int value = 0;
    double seconds = 0;  // s of game time
};

struct PrankRow {
    const char* name;                   // "K1", "A8", "CryTeacherLawn", "cashoutpoint": for the log
    bool CrosshairGUI::*flag = nullptr; // fires while true (null: always)
    const char* key = nullptr;          // and, when set, while this saved key reads keyValue
    int keyValue = 0;
    std::vector<PrankStep> steps;
};

#define PRANK_PLAY(F) PrankStep{PrankStep::Kind::Play, #F, nullptr, &CrosshairGUI::F}
#define PRANK_ON(F) PrankStep{PrankStep::Kind::On, #F, &CrosshairGUI::F}
#define PRANK_OFF(F) PrankStep{PrankStep::Kind::Off, #F, &CrosshairGUI::F}
#define PRANK_RAISE(F) PrankStep{PrankStep::Kind::Raise, #F, nullptr, nullptr, &CrosshairGUI::F}

inline PrankStep prankKey(const char* key, int value) {
    return {PrankStep::Kind::Key, key, nullptr, nullptr, nullptr, value};
}
inline PrankStep prankAnimate(const char* tag) { return {PrankStep::Kind::Animate, tag}; }
inline PrankStep prankCollider(const char* tag) { return {PrankStep::Kind::Collider, tag}; }
inline PrankStep prankOpenDoor(const char* tag) { return {PrankStep::Kind::OpenDoor, tag}; }
inline PrankStep prankLater(const char* op, double seconds) {
    return {PrankStep::Kind::Later, op, nullptr, nullptr, nullptr, 0, seconds};
}
inline PrankStep prankKeyInHand() { return {PrankStep::Kind::KeyInHand, "MainDoorText"}; }
inline PrankStep prankComplete() { return {PrankStep::Kind::Complete, "GamePlayUI.Instance"}; }
