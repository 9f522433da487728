/*
 * Dresses the scene for day or night from a single comparison on the saved level, then applies
 * that choice to the hail, the sky and the ground materials.
 */
#include "levelflow/run_time_changes.h"

#include "levelflow/saved_keys.h"
#include "platform/content/class_check.h"
#include "platform/core/world.h"
#include "platform/ui/render_settings.h"

void RunTimeChanges::start() {
    // Level 9 is still day and 10 is the first night. A store without the key reads 0, which gives
    // day.
    const bool night = world().getInt(saved::Level) >= kFirstNightLevel;
    // Switched before the rendering service is looked up, so the hail is right even in a world
    // without one.
    Hail->setActive(night);
    auto* render = world().service<ph::RenderSettings>();
    if (!render) return;  // a world without rendering settings has no sky to change
    render->setSkybox(night ? NightSkybox : DaySkybox);
    // Both outcomes assign a texture, so the result does not depend on what an earlier level left
    // on the shared material.
    render->setMainTexture(Grass, night ? GrassNew : GrassOld);
    render->setMainTexture(Border, night ? BorderNew : BorderOld);
    for (const ph::MaterialRef& track : {Track1, Track2, Track3}) render->setMainTexture(track, night ? TrackNew : TrackOld);
}

void RunTimeChanges::checkContent(ph::ClassCheck& check) const {
    if (!check.target("Hail")) check.fail("Hail", "is required: the hail effect switched on at night");
}

PH_COMPONENT(RunTimeChanges, PH_FIELD(Hail), PH_FIELD(NightSkybox), PH_FIELD(DaySkybox), PH_FIELD(Grass),
             PH_FIELD(Border), PH_FIELD(Track1), PH_FIELD(Track2), PH_FIELD(Track3), PH_FIELD(GrassNew),
             PH_FIELD(BorderNew), PH_FIELD(TrackNew), PH_FIELD(GrassOld), PH_FIELD(BorderOld), PH_FIELD(TrackOld),
             PH_CHECK(checkContent));
