#pragma once
// What an escape component found missing when it went to call something (no teacher
// in the scene, a reward arriving after Home, a take with nothing offered): the call
// is skipped and the first miss of each kind is logged once for that component, so a
// scene without it plays on instead of stopping at the same call every frame.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/world.h"

class MissingLog {
public:
    // `present`, and when it is not, one line the first time: "PATH: CLASS: WHAT is
    // missing; skipped". `what` is a literal: it is kept by address.
    bool check(bool present, const ph::Component& by, const char* what) {
        if (present) return true;
        if (std::find(said_.begin(), said_.end(), what) == said_.end()) {
            said_.push_back(what);
            by.world().log(by.object().path() + ": " + by.className() + ": " + what + " is missing; skipped");
        }
        return false;
    }

private:
    std::vector<const char*> said_;
};
