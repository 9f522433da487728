/*
 * Gathers the steps the teacher components call from their lifecycle and contact methods, and the
 * checks they call from checkContent. A missing clip player, door or level controller does not
 * stop a step's caller: play skips it silently, while the other two log it once through the
 * caller's Reported. Nothing is stored here between calls; that state lives in the component
 * passed in.
 */
#include "teacher/teacher_steps.h"

#include <string>

#include "levelflow/game_play_ui.h"
#include "platform/anim/animation_controller.h"
#include "platform/content/class_check.h"
#include "platform/core/collider.h"
#include "platform/core/world.h"
#include "platform/physics/rigid_body.h"
#include "teacher/level_fail_teacher.h"

namespace teacher {

namespace {

std::string who(const ph::Component& self) { return self.object().path() + " (" + self.className() + ")"; }

// The lookup result is dereferenced at once, so the type passed in must be a registered class.
const ph::ClassInfo& classOf(const std::type_info& type) { return *ph::Registry::get().classFor(type); }

}  // namespace

ph::Ref<ph::ClipPlayer> ownClips(const ph::Component& self) { return self.object().getComponent<ph::ClipPlayer>(); }

void play(const ph::Ref<ph::ClipPlayer>& anim, const char* clip) {
    if (anim) anim->Play(clip);
}

void openDoor(ph::Component& self, std::string_view tag, Reported& reported) {
    const bool main = tag == "maindoor";
    ph::Object* door = self.world().findWithTag(tag);
    if (!door) {
        // Each missing piece has its own bit: with bits at 0, a missing main door sets 2 and logs,
        // and the next search finds 2 set and stays silent, while a missing controller (8) can
        // still log.
        if (reported.first(main ? kNoMainDoor : kNoDoor))
            self.world().log(who(self) + ": no active object tagged \"" + std::string(tag) + "\" to open");
        return;
    }
    auto* controller = door->getComponent<ph::AnimationController>();
    if (!controller) {
        if (reported.first(main ? kNoMainDoorController : kNoDoorController))
            self.world().log(who(self) + ": " + door->path() + ", tagged \"" + std::string(tag) +
                             "\", has no AnimationController to swing it open");
        return;
    }
    controller->setEnabled(true);  // enabling one already enabled changes nothing
}

GamePlayUI* levelController(ph::Component& self, std::string_view what, Reported& reported) {
    GamePlayUI* controller = GamePlayUI::Instance.get();
    // The null test comes first, so a successful lookup does not use up the one log line.
    if (!controller && reported.first(kNoLevelController))
        self.world().log(who(self) + ": no GamePlayUI in the scene to " + std::string(what));
    return controller;
}

void catchPlayer(ph::Component& self, const ph::ObjectRef& caught, const ph::ObjectRef& player,
                 const ph::ObjectRef& controls) {
    caught->setActive(true);
    // "Wait" is invoked on the calling component, so a class that uses this step must have an
    // operation of that name.
    self.invoke("Wait", 0.1);
    player->setActive(false);
    controls->setActive(false);
}

void requireClipPlayer(ph::ClassCheck& check, std::string_view clips) {
    // findComponent gives an index, negative when the object has no such component; 0 is a valid
    // find.
    if (check.object().findComponent(classOf(typeid(ph::ClipPlayer))) < 0)
        check.fail("needs a ClipPlayer on its object: " + std::string(clips) + " she plays");
}

void requireContactBody(ph::ClassCheck& check, std::string_view volumes) {
    bool body = false;
    // Climbs from the object through its parents and stops at the first body or past the root. The
    // collider test below looks at the object itself only.
    for (ph::PlacedObject o = check.object(); o && !body; o = o.parent())
        body = o.findComponent(classOf(typeid(ph::RigidBody))) >= 0;
    if (!body)
        check.fail("needs a RigidBody on its object or above it (kinematic: her clips move her), so that contacts with " +
                   std::string(volumes) + " reach her");
    if (check.object().findComponent(classOf(typeid(ph::Collider))) < 0)
        check.fail("needs a collider on its object, so that contacts with " + std::string(volumes) + " reach her");
}

void requireSwitched(ph::ClassCheck& check, std::initializer_list<const char*> fields) {
    for (const char* f : fields)
        if (!check.target(f)) check.fail(f, "is required: her reactions switch it");
}

void requireCaughtTeacher(ph::ClassCheck& check) {
    const ph::PlacedTarget t = check.target("LevelFailTeacher");
    // An unset field is caught first, so t.object is read only when there is a target.
    if (!t || t.object.findComponent(classOf(typeid(LevelFailTeacher))) < 0)
        check.fail("LevelFailTeacher", "must name the object carrying LevelFailTeacher: the teacher shown when she catches the player");
    else if (t.object.activeSelf())
        check.fail("LevelFailTeacher", "names " + t.object.path() +
                                           ", which must be inactive in the file: once on, she fails the level 3 s later");
}

}  // namespace teacher
