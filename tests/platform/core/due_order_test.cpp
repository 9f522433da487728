// Delayed calls whose due times are equal on paper, scheduled from different frames:
// rounding in the sums must not reorder them. They run in the frame their due time
// names and in scheduling order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/world.h"
#include "tests/platform/core/code_scenes.h"

using namespace ph;
using ph::test::CaseWorld;

namespace {

struct Fired {
    uint64_t frame;
    int id;
    bool operator==(const Fired&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Fired& f) { return os << "{" << f.frame << ", #" << f.id << "}"; }
std::vector<Fired> gFired;

class DoCall : public Component {
public:
    int id = 0;
    void Fire() { gFired.push_back({world().time().frame, id}); }
};
PH_COMPONENT(DoCall, PH_OP(Fire));

struct Scheduled {
    uint64_t frame;  // scheduled at this frame's input point
    double delay;    // s
};

// Runs the calls (id = index) at `fps` and returns what fired, in firing order.
std::vector<Fired> run(int fps, const std::vector<Scheduled>& calls, uint64_t lastFrame) {
    CaseWorld cw;
    std::vector<DoCall*> comps;
    cw.scenes.add("S", [&](World& w, Scene& s) {
        Object* o = w.createObject("Clock", nullptr, &s);
        for (size_t i = 0; i < calls.size(); ++i) {
            comps.push_back(o->addComponent<DoCall>());
            comps.back()->id = int(i);
        }
    });
    EXPECT_TRUE(cw.load());
    gFired.clear();
    cw.world.setInputHandler([&] {
        for (size_t i = 0; i < calls.size(); ++i)
            if (calls[i].frame == cw.world.time().frame) comps[i]->invoke("Fire", calls[i].delay);
    });
    for (uint64_t f = 1; f <= lastFrame; ++f) cw.world.step(1.0 / fps);
    return gFired;
}

TEST(DueOrder, EqualDueTimesFromDifferentFramesRunInSchedulingOrder) {
    // Named pairs: both due at the same game time on paper, A scheduled first.
    struct Case {
        const char* what;
        int fps;
        Scheduled a, b;
        uint64_t due;  // the frame both run in
    };
    const Case cases[] = {
        {"43/60 s from frame 1, 0.7 s from frame 2", 60, {1, 43.0 / 60}, {2, 0.7}, 44},
        {"0.4 s from frame 1, 0.35 s from frame 4", 60, {1, 0.4}, {4, 0.35}, 25},
        {"1.1 s from frame 1, 1 s from frame 4 at 30 fps", 30, {1, 1.1}, {4, 1.0}, 34},
        {"0.26 s from frame 1, 0.24 s from frame 2 at 50 fps", 50, {1, 0.26}, {2, 0.24}, 14},
        {"due between two frames (0.09 s): both in the first one past it", 50, {1, 0.07}, {2, 0.05}, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(run(c.fps, {c.a, c.b}, c.due + 2), (std::vector<Fired>{{c.due, 0}, {c.due, 1}})) << c.what;
}

TEST(DueOrder, EverySetOfEqualDueTimesRunsInItsFrameInSchedulingOrder) {
    // For each due frame T, one call from every earlier frame f with a delay of
    // (T - f) frames: all equal on paper, scheduled in order of f (and so of the list).
    for (int fps : {60, 30, 50, 144}) {
        const uint64_t maxDue = 70;
        std::vector<Scheduled> calls;
        std::vector<uint64_t> dueOf;
        for (uint64_t t = 2; t <= maxDue; ++t)
            for (uint64_t f = 1; f < t; ++f) {
                calls.push_back({f, double(t - f) / fps});
                dueOf.push_back(t);
            }
        auto scheduledBefore = [&](int a, int b) {
            const Scheduled &x = calls[size_t(a)], &y = calls[size_t(b)];
            return x.frame != y.frame ? x.frame < y.frame : a < b;
        };
        std::vector<Fired> fired = run(fps, calls, maxDue + 1);
        ASSERT_EQ(fired.size(), calls.size()) << fps << " fps";
        size_t offFrame = 0, reversed = 0;
        for (size_t i = 0; i < fired.size(); ++i) {
            offFrame += fired[i].frame != dueOf[size_t(fired[i].id)];
            for (size_t j = i + 1; j < fired.size() && fired[j].frame == fired[i].frame; ++j)
                reversed += scheduledBefore(fired[j].id, fired[i].id);
        }
        EXPECT_EQ(offFrame, 0u) << fps << " fps: calls that ran in another frame than their due one";
        EXPECT_EQ(reversed, 0u) << fps << " fps: pairs of equal due time that ran in reverse";
    }
}

}  // namespace
