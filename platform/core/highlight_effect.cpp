#include "platform/core/highlight_effect.h"

#include <algorithm>

#include "platform/core/world.h"

namespace ph {

PH_COMPONENT(HighlightEffect, PH_FIELD(colour), PH_FIELD(width));

namespace {

// Those enabled on active objects, of every world, in creation order: a handful. Never
// destroyed: a world held in a static (a benchmark's stage) is torn down at exit after
// a function's static made later would be, and its highlights still leave the list.
std::vector<HighlightEffect*>& liveHighlights() {
    static auto* live = new std::vector<HighlightEffect*>;
    return *live;
}

}  // namespace

void HighlightEffect::onEnable() {
    auto& live = liveHighlights();
    // Sorted insertion keeps creation order when an older highlight is switched off and on again.
    live.insert(std::upper_bound(live.begin(), live.end(), this,
                                 [](const HighlightEffect* a, const HighlightEffect* b) {
                                     return a->creationOrder() < b->creationOrder();
                                 }),
                this);
}

void HighlightEffect::onDisable() { std::erase(liveHighlights(), this); }

void HighlightEffect::drawnIn(const World& world, std::vector<HighlightEffect*>& out) {
    out.clear();
    for (HighlightEffect* h : liveHighlights())
        if (&h->world() == &world) out.push_back(h);
}

}  // namespace ph
