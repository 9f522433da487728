#pragma once
// What the prank levels' teachers share: their clip player, a door a contact opens, the
// level controller that ends a level, and the content checks their fields need.
//
// None of them moves the teacher: her clip player plays the named clip and the clip's
// path carries her through the trigger volumes that drive her, told apart by tag. A
// kinematic RigidBody on or above her object and a collider on it make them report her.
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "platform/anim/clip_player.h"
#include "platform/core/component.h"

class GamePlayUI;

namespace teacher {

// The clip player on the teacher's own object; none when it has none.
ph::Ref<ph::ClipPlayer> ownClips(const ph::Component& self);

// Plays `clip` on `anim`; nothing without one (the content check lists that teacher).
void play(const ph::Ref<ph::ClipPlayer>& anim, const char* clip);

// What a teacher has already logged as missing in this load: each piece once, since
// the component lives exactly as long as its scene.
struct Reported {
    uint8_t bits = 0;
    bool first(uint8_t bit) {
        const bool was = bits & bit;
        bits |= bit;
        return !was;
    }
};
enum : uint8_t { kNoDoor = 1, kNoMainDoor = 2, kNoDoorController = 4, kNoMainDoorController = 8, kNoLevelController = 16 };

// Enables the animation controller of the active object tagged `tag` ("door" or
// "maindoor"): its default state swings the door open, once, with no sound of its own.
// No such object, or one without a controller: one log line per load naming the
// teacher, and the reaction's other steps go on.
void openDoor(ph::Component& self, std::string_view tag, Reported& reported);

// The scene's level controller, or null after one log line per load naming the
// teacher and what it could not do (`what`: "complete the level").
GamePlayUI* levelController(ph::Component& self, std::string_view what, Reported& reported);

// The catch of a walking teacher who meets the player: `caught` (the caught-player
// teacher) on, her own "Wait" in 0.1 s (which switches her off), `player` and
// `controls` off at once.
void catchPlayer(ph::Component& self, const ph::ObjectRef& caught, const ph::ObjectRef& player,
                 const ph::ObjectRef& controls);

// --- content checks -----------------------------------------------------------

// A ClipPlayer on the teacher's object: `clips` names what she plays (`the clips "Walking" and "Sit"`).
void requireClipPlayer(ph::ClassCheck& check, std::string_view clips);

// A RigidBody on or above her object and a collider on it, through which contacts with
// `volumes` reach her (`the volumes "sit" and "explode"`).
void requireContactBody(ph::ClassCheck& check, std::string_view volumes);

// Each scene-object field a step switches on or off must be set.
void requireSwitched(ph::ClassCheck& check, std::initializer_list<const char*> fields);

// A walking teacher's LevelFailTeacher field names an object, inactive in the file,
// that carries the LevelFailTeacher component.
void requireCaughtTeacher(ph::ClassCheck& check);

}  // namespace teacher
