// The highlight effects the window draws: those enabled on active objects of a world,
// in creation order, and no other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/highlight_effect.h"
#include "tests/platform/core/code_scenes.h"

using namespace ph;
using ph::test::CaseWorld;

namespace {

// Reduces the list to object names, keeping its order, so that one comparison checks both who is
// drawn and in what order.
std::vector<std::string> drawn(const World& world) {
    std::vector<HighlightEffect*> list;
    HighlightEffect::drawnIn(world, list);
    std::vector<std::string> names;
    for (HighlightEffect* h : list) names.push_back(h->object().name());
    return names;
}

TEST(HighlightEffect, TheDrawnAreThoseEnabledOnActiveObjectsOfTheWorldInCreationOrder) {
    // Two worlds side by side show that the list is made per world and not from all effects in the
    // process.
    CaseWorld a, b;
    HighlightEffect *key = nullptr, *door = nullptr, *box = nullptr;
    a.scenes.add("S", [&](World& w, Scene& s) {
        key = w.createObject("Key", nullptr, &s)->addComponent<HighlightEffect>();
        door = w.createObject("Door", nullptr, &s)->addComponent<HighlightEffect>();
        box = w.createObject("Box", nullptr, &s)->addComponent<HighlightEffect>();
    });
    b.scenes.add("S", [&](World& w, Scene& s) { w.createObject("Other", nullptr, &s)->addComponent<HighlightEffect>(); });
    ASSERT_TRUE(a.load());
    ASSERT_TRUE(b.load());
    EXPECT_EQ(drawn(a.world), (std::vector<std::string>{"Key", "Door", "Box"}));
    EXPECT_EQ(drawn(b.world), (std::vector<std::string>{"Other"})) << "each world its own";

    // One effect goes by its own switch, the other through its object; either is enough to take it
    // off the list.
    door->setEnabled(false);
    box->object().setActive(false);
    EXPECT_EQ(drawn(a.world), (std::vector<std::string>{"Key"})) << "off at once, in the same frame";
    // Switched back on with Box before Door, the reverse of their creation, so the order below
    // cannot come from the order of enabling.
    box->object().setActive(true);
    door->setEnabled(true);
    EXPECT_EQ(drawn(a.world), (std::vector<std::string>{"Key", "Door", "Box"})) << "back in creation order";

    a.world.destroy(&key->object());
    // destroy takes effect at the end of a frame, so one has to run before the key is gone.
    a.frames(1);
    EXPECT_EQ(drawn(a.world), (std::vector<std::string>{"Door", "Box"}));
}

}  // namespace
