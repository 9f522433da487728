/*
 * Switches the escape HUD's panels and keeps game time in step with them: the time scale goes to 0
 * for the pause and task-complete panels and back to 1 on resume or on leaving. Scene loads and
 * delayed panels run as routines, the rest happens within the call. The static instance is claimed
 * in start, so the HUD can be reached through it only after that. Ads go through
 * MonetisationScript and the stone count comes from GameManager; when either is absent, the step
 * that needs it is skipped.
 */
#include "escape/ui_manager.h"

#include "escape/component_of.h"
#include "escape/game_manager.h"
#include "frontend/monetisation_script.h"
#include "platform/content/class_check.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/pointer_events.h"

ph::Ref<UIManager> UIManager::instance;

// The first HUD, or one that finds the earlier one gone, takes the instance. A duplicate must
// return before the assignment, or instance would point at an object about to be destroyed.
void UIManager::start() {
    if (instance && instance.get() != this) {
        world().destroy(&object());
        return;
    }
    instance = this;
}

void UIManager::LevelFail() {
    playerControls->setActive(false);
    failDialogue->setActive(true);
    bloodImage->setEnabled(false);
}

void UIManager::Pause() {
    world().setTimeScale(0);
    pauseDialogue->setActive(true);
    showInterstitial();
}

// The scale becomes a plain 1, not a value remembered by Pause.
void UIManager::Resume() {
    world().setTimeScale(1);
    pauseDialogue->setActive(false);
}

// Leaving always sets the time scale to 1 first: the next scene starts with running time.
void UIManager::Home() {
    world().setTimeScale(1);
    loading->setActive(true);
    showInterstitial();
    startRoutine(Wait("MM"));
}

void UIManager::Restart() {
    world().setTimeScale(1);
    loading->setActive(true);
    showInterstitial();
    startRoutine(Wait("GP"));
}

void UIManager::Restart1() {
    world().setTimeScale(1);
    loading->setActive(true);
    startRoutine(Wait("GP"));
}

// The name is taken by value so that the routine's frame owns its copy however late the body runs.
// A null load ends the routine at once.
ph::Routine UIManager::Wait(std::string name) {
    const std::shared_ptr<ph::AsyncLoad> load = world().loadSceneAsync(name);
    while (load && !load->done) co_await ph::nextFrame();
}

ph::Routine UIManager::ShowTaskCompletePanel(float time) {
    // This wait counts game time, so a pause holds the panel back. The scale may drop to 0 only
    // after it: stopped earlier, the wait would not end.
    co_await ph::waitSeconds(time);
    world().setTimeScale(0);
    taskCompleteAdAlertPanel->setActive(true);
}

ph::Routine UIManager::EnemyDown() {
    co_await ph::waitSeconds(3);
    EnemyDownPanel->setActive(true);
}

void UIManager::StoneImagesUpdate() {
    if (!missing_.check(bool(GameManager::instance), *this, "GameManager.instance")) return;
    const int stones = GameManager::instance->Stone;
    // With 2 stones and 3 icons, icons 0 and 1 get the held tint and icon 2 the missing one. The
    // signed cast matters for a negative count: compared as unsigned, -1 would be huge and light
    // every icon.
    for (size_t i = 0; i < StonePngs.size(); ++i)
        if (ph::Image* icon = componentOf<ph::Image>(StonePngs[i]))
            icon->setColour(int64_t(i) < stones ? kStoneHeld : kStoneMissing);
}

void UIManager::showInterstitial() {
    if (missing_.check(bool(MonetisationScript::instancee), *this, "MonetisationScript.instancee"))
        MonetisationScript::instancee->ShowInterstitial();
}

void UIManager::checkContent(ph::ClassCheck& check) const {
    for (const char* f : {"playerControls", "watchVideoPanel", "noAdsAvailablePanel", "GameComplete", "failDialogue",
                          "pauseDialogue", "loading", "taskCompleteAdAlertPanel", "StoneParent", "EnemyDownPanel",
                          "SlingShotPickupPanel", "pickUpHand_BTN", "performTask_BTN", "StonePickUp_BTN",
                          "SlingShotButton", "SlingShotShootButton", "hintText", "bloodImage"})
        if (!check.target(f)) check.fail(f, "is required: the escape HUD shows and hides it");
    ph::Registry& reg = ph::Registry::get();
    const ph::ClassInfo& image = *reg.classFor(typeid(ph::Image));
    // An empty slot passes this check; a filled one must carry an Image, the component
    // StoneImagesUpdate tints.
    for (size_t i = 0; i < StonePngs.size(); ++i) {
        const std::string at = "StonePngs[" + std::to_string(i) + "]";
        const ph::PlacedTarget icon = check.target(at);
        if (icon && icon.object.findComponent(image) < 0) check.fail(at, "needs an Image: the icon tinted by the stones carried");
    }
    if (const ph::PlacedTarget fire = check.target("SlingShotShootButton"))
        for (const std::type_info* t : {&typeid(ph::Image), &typeid(ph::Button), &typeid(ph::PointerEvents)}) {
            const ph::ClassInfo& cls = *reg.classFor(*t);
            if (fire.object.findComponent(cls) < 0)
                check.fail("SlingShotShootButton", "needs " + std::string(cls.name == "Image" ? "an " : "a ") + cls.name +
                                                     ": the fire button is an Image, a Button and PointerEvents");
        }
}

PH_COMPONENT(UIManager, PH_FIELD(instance), PH_FIELD(playerControls), PH_FIELD(watchVideoPanel),
             PH_FIELD(noAdsAvailablePanel), PH_FIELD(GameComplete), PH_FIELD(failDialogue), PH_FIELD(pauseDialogue),
             PH_FIELD(loading), PH_FIELD(taskCompleteAdAlertPanel), PH_FIELD(StoneParent), PH_FIELD(EnemyDownPanel),
             PH_FIELD(SlingShotPickupPanel), PH_FIELD(StonePngs), PH_FIELD(pickUpHand_BTN), PH_FIELD(performTask_BTN),
             PH_FIELD(StonePickUp_BTN), PH_FIELD(SlingShotButton), PH_FIELD(SlingShotShootButton), PH_FIELD(objective),
             PH_FIELD(hintText), PH_FIELD(bloodImage), PH_OP(LevelFail), PH_OP(Pause), PH_OP(Resume), PH_OP(Home),
             PH_OP(Restart), PH_OP(Restart1), PH_OP(StoneImagesUpdate), PH_CHECK(checkContent));
