#pragma once
// A plain chaser: it runs straight at its target on the navigation mesh, with no
// patrol, no vision and no give-up, and catches it within 2 m: its own cameras come
// on, the target goes, it starts hitting, the blood shows and 2 s later the video
// offer. Nothing records the catch, so while the target stays within reach the catch
// repeats every frame, and the offer comes back 2 s after each.
#include "escape/missing_log.h"
#include "platform/core/component.h"
#include "platform/nav/nav_agent.h"

class enemy : public ph::Component {
public:
    // --- scene-set ---------------------------------------------------------
    ph::Ref<ph::NavAgent> agent;  // required: its object is the chaser's body
    ph::ObjectRef target;         // required: what it runs at

    static constexpr float kCatchDistance = 2;  // m: closer than this is a catch
    static bool catches(float distance) { return distance < kCatchDistance; }

    // --- lifecycle ---------------------------------------------------------
    void update() override;  // the chase step

    // --- operations ----------------------------------------------------------
    ph::Routine watchvideo();

    void checkContent(ph::ClassCheck& check) const;

private:
    MissingLog missing_;
};
