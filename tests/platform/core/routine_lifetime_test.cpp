// A routine lives on two components: its owner (whose object's activity governs it)
// and the component whose member function is its body. Either one going ends it; the
// body never resumes into a destroyed component.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/trace.h"
#include "platform/core/world.h"
#include "tests/platform/core/code_scenes.h"

using namespace ph;
using ph::test::CaseWorld;

namespace {

// A HUD that defines the blinking routine other components own (a teacher, a manager).
class RlHud : public Component {
public:
    static inline int blinks = 0;
    int local = 0;  // read and written by the body: freed memory if the HUD is gone
    Routine blink() {
        for (;;) {
            co_await nextFrame();
            ++local;
            ++blinks;
        }
    }
    void onDestroy() override { ++local; }
};
PH_COMPONENT(RlHud);

class RlTeacher : public Component {};
PH_COMPONENT(RlTeacher);

// A HUD and a teacher in scene "S", loaded; "Next" has neither.
struct HudWorld : CaseWorld {
    RlHud* hud = nullptr;
    RlTeacher* teacher = nullptr;
    HudWorld() {
        scenes.add("S", [this](World& w, Scene& s) {
            hud = w.createObject("Hud", nullptr, &s)->addComponent<RlHud>();
            teacher = w.createObject("Teacher", nullptr, &s)->addComponent<RlTeacher>();
        });
        scenes.add("Next", [](World& w, Scene& s) { w.createObject("Floor", nullptr, &s); });
        EXPECT_TRUE(load());
        RlHud::blinks = 0;
    }
};

TEST(RoutineLifetime, EndsWhenItsDefiningComponentGoesWhileItsOwnerLives) {
    struct Case {
        const char* what;
        void (*end)(World&, RlHud&);
    };
    const Case cases[] = {
        {"the HUD component destroyed alone", [](World& w, RlHud& h) { w.destroy(&h); }},
        {"the HUD's object destroyed at the end of the frame", [](World& w, RlHud& h) { w.destroy(&h.object()); }},
        {"the HUD's object destroyed now", [](World& w, RlHud& h) { w.destroyNow(&h.object()); }},
        {"a scene load takes the HUD, the owner is kept", [](World& w, RlHud&) { w.loadScene("Next"); }},
    };
    for (const Case& c : cases) {
        HudWorld cw;
        RlHud* hud = cw.hud;
        RlTeacher* teacher = cw.teacher;
        cw.world.keepAcrossLoads(&teacher->object());
        RoutineHandle h = teacher->startRoutine(hud->blink());
        cw.frames(2);
        ASSERT_EQ(RlHud::blinks, 2) << c.what;
        cw.world.setInputHandler([&] {
            if (hud) c.end(cw.world, *hud);
            hud = nullptr;
        });
        cw.frames(1);  // the HUD goes at the latest at the end of this frame
        int seen = RlHud::blinks;
        cw.frames(3);
        EXPECT_EQ(RlHud::blinks, seen) << c.what << ": the body resumed after its component went";
        EXPECT_TRUE(h.done()) << c.what;
        EXPECT_EQ(cw.world.routineCount(), 0u) << c.what;
        EXPECT_TRUE(teacher->object().activeInHierarchy()) << c.what;
    }
}

TEST(RoutineLifetime, EndsWhenItsOwnerGoesWhileItsDefiningComponentLives) {
    HudWorld cw;
    RlHud* hud = cw.hud;
    RoutineHandle h = cw.teacher->startRoutine(hud->blink());
    cw.frames(1);
    cw.world.destroy(cw.teacher);  // goes at the end of the next frame, which still resumes it
    cw.frames(3);
    EXPECT_EQ(RlHud::blinks, 2);
    EXPECT_TRUE(h.done());
    EXPECT_FALSE(hud->object().destroyed());
}

TEST(RoutineLifetime, ABodyOfADestroyedComponentDoesNotStart) {
    HudWorld cw;
    Trace trace;
    cw.world.setTrace(&trace);
    RoutineHandle h;
    cw.world.setInputHandler([&] {
        cw.world.destroyNow(&cw.hud->object());  // its memory lasts to the end of this frame
        h = cw.teacher->startRoutine(cw.hud->blink());
        cw.world.setInputHandler(nullptr);
    });
    cw.frames(3);
    cw.world.setTrace(nullptr);
    EXPECT_TRUE(h.done());
    EXPECT_EQ(RlHud::blinks, 0);
    EXPECT_EQ(cw.world.routineCount(), 0u);
    EXPECT_NE(trace.lines().find("Hud (RlHud) is destroyed; the routine does not start"), std::string::npos)
        << trace.lines();
}

}  // namespace
