// The end of the frame: deferred destruction, then scene switches, background loads
// among them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/world.h"
#include "tests/platform/core/code_scenes.h"

using namespace ph;
using ph::test::CaseWorld;

namespace {

// --- destruction asked for during the end-of-frame pass ------------------------------

// Counts in statics: they are read after the component is gone.
class EfVictim : public Component {
public:
    static inline int updates = 0;
    static inline uint64_t destroyedIn = 0;
    void update() override { ++updates; }
    void onDestroy() override { destroyedIn = world().time().frame; }
};
PH_COMPONENT(EfVictim);

// Takes a component elsewhere with it when it goes.
class EfTakesAlong : public Component {
public:
    Ref<EfVictim> victim;
    void onDestroy() override { world().destroy(victim.get()); }
};
PH_COMPONENT(EfTakesAlong, PH_FIELD(victim));

TEST(EndOfFrame, AComponentDestroyAskedForByAnEndOfFrameDestroyGoesInTheSamePass) {
    struct Case {
        const char* what;
        void (*end)(World&, EfTakesAlong&);
    };
    const Case cases[] = {
        {"its object destroyed at the end of the frame", [](World& w, EfTakesAlong& t) { w.destroy(&t.object()); }},
        {"the component destroyed alone", [](World& w, EfTakesAlong& t) { w.destroy(&t); }},
        {"a scene load, the victim kept", [](World& w, EfTakesAlong&) { w.loadScene("Next"); }},
    };
    for (const Case& c : cases) {
        CaseWorld cw;
        EfTakesAlong* taker = nullptr;
        EfVictim* victim = nullptr;
        cw.scenes.add("S", [&](World& w, Scene& s) {
            taker = w.createObject("Taker", nullptr, &s)->addComponent<EfTakesAlong>();
            victim = w.createObject("Victim", nullptr, &s)->addComponent<EfVictim>();
            taker->victim = victim;
        });
        cw.scenes.add("Next", [](World& w, Scene& s) { w.createObject("Floor", nullptr, &s); });
        ASSERT_TRUE(cw.load());
        cw.world.keepAcrossLoads(&victim->object());
        Ref<EfVictim> ref = victim;
        EfVictim::updates = 0;
        EfVictim::destroyedIn = 0;
        cw.frames(1);
        cw.world.setInputHandler([&] {
            c.end(cw.world, *taker);
            cw.world.setInputHandler(nullptr);
        });
        cw.frames(1);
        ASSERT_FALSE(ref) << c.what << ": still there after the end of frame 2";
        EXPECT_EQ(EfVictim::destroyedIn, 2u) << c.what;
        EXPECT_EQ(EfVictim::updates, 2) << c.what;
        cw.frames(1);
    }
}

// --- background loads ----------------------------------------------------------------

class EfPoller : public Component {
public:
    std::shared_ptr<AsyncLoad> load;
    uint64_t doneIn = 0;
    std::function<void()> atNextUpdate;  // run once, in the every-frame pass
    void update() override {
        if (load && load->done && !doneIn) doneIn = world().time().frame;
        if (atNextUpdate) std::exchange(atNextUpdate, nullptr)();
    }
};
PH_COMPONENT(EfPoller);

// A kept loader on a menu, and three more scenes.
struct LoadWorld : CaseWorld {
    EfPoller* poller = nullptr;
    LoadWorld() {
        scenes.add("Menu", [this](World& w, Scene& s) {
            poller = w.createObject("Loader", nullptr, &s)->addComponent<EfPoller>();
        });
        for (const char* name : {"Loading", "GamePlay", "Shop"})
            scenes.add(name, [name](World& w, Scene& s) { w.createObject(name, nullptr, &s); });
        load();
        world.keepAcrossLoads(&poller->object());
        frames(1);
    }
    void atNextInput(std::function<void()> fn) {
        world.setInputHandler([this, fn] {
            fn();
            world.setInputHandler(nullptr);
        });
    }
    std::string scene() const { return world.activeScene()->name(); }
};

TEST(EndOfFrame, APlainLoadKeepsAPendingBackgroundLoadWhichCompletesInALaterFrame) {
    LoadWorld lw;
    // Frame 2: the background load and, in the same frame, a plain switch to a loading screen.
    lw.atNextInput([&] {
        lw.poller->load = lw.world.loadSceneAsync("GamePlay");
        lw.world.loadScene("Loading");
    });
    lw.frames(1);
    EXPECT_EQ(lw.scene(), "Loading");
    EXPECT_FALSE(lw.poller->load->done);
    lw.frames(1);  // frame 3: done at its input point, switched at its end
    EXPECT_TRUE(lw.poller->load->done);
    EXPECT_FALSE(lw.poller->load->superseded);
    EXPECT_EQ(lw.poller->doneIn, 3u);
    EXPECT_EQ(lw.scene(), "GamePlay");
}

TEST(EndOfFrame, ABackgroundLoadOvertakenInTheFrameItIsDoneInReportsSuperseded) {
    struct Case {
        const char* what;
        bool secondAsync;  // else a plain load from the every-frame pass
    };
    for (Case c : {Case{"a plain load later in the frame it is done in", false},
                   Case{"a background load asked for after it, done in the same frame", true}}) {
        LoadWorld lw;
        std::shared_ptr<AsyncLoad> first, second;
        lw.atNextInput([&] {
            first = lw.world.loadSceneAsync("GamePlay");
            if (c.secondAsync) second = lw.world.loadSceneAsync("Shop");
        });
        lw.frames(1);
        // Frame 3: the background loads are done at its input point, before the every-frame pass.
        if (!c.secondAsync) lw.poller->atNextUpdate = [&] { lw.world.loadScene("Shop"); };
        lw.frames(1);
        EXPECT_EQ(lw.scene(), "Shop") << c.what;
        EXPECT_TRUE(first->done) << c.what;
        EXPECT_TRUE(first->superseded) << c.what;
        if (second) {
            EXPECT_TRUE(second->done) << c.what;
            EXPECT_FALSE(second->superseded) << c.what;
        }
        lw.frames(2);
        EXPECT_EQ(lw.scene(), "Shop") << c.what;
    }
}

}  // namespace
