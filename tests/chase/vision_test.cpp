// The teacher's ray fans, counted by their red rays in the debug-ray view, and what a
// ray reacts to.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/chase/chase_fixture.h"

using namespace ph;
using namespace ph::test;

namespace {

// The frames (from the first after the load) with a front and with a back ray.
struct Fans {
    std::vector<int> front, back;
};
Fans record(ChaseRun& run, int frames) {
    RayCounter rays(run.world);
    Fans f;
    const uint64_t first = run.frame();
    for (int i = 0; i < frames; ++i) {
        run.step();
        for (const DebugRay& r : rays.view.rays()) {
            if (r.frame != run.frame() || r.colour != Colour{1, 0, 0, 1}) continue;
            const bool back = dot(r.direction, run.at("Teacher").forward()) < 0;
            (back ? f.back : f.front).push_back(int(run.frame() - first));
        }
    }
    return f;
}

}  // namespace

// Middle, right, left 3, 9 and 12 frames into each 0.2 s cycle; a back ray every 30.
TEST(Fans, FrontAndBackTimings) {
    ChaseRun run;  // the fans began in frame 1
    ASSERT_TRUE(run.ok()) << run.why();
    const Fans f = record(run, 61);
    EXPECT_EQ(f.front, (std::vector<int>{2, 8, 11, 14, 20, 23, 26, 32, 35, 38, 44, 47, 50, 56, 59}));
    EXPECT_EQ(f.back, (std::vector<int>{29, 59}));
}

// Which rays: middle, right, left in front; middle, right, left behind, in turn.
TEST(Fans, EachRayFromItsStart) {
    ChaseRun run([](JsonValue& s) { moveTo(s, "Teacher", 0, 0, 100); });  // off the mesh: it stands
    RayCounter rays(run.world);
    run.during([&] { run.teacher().SetDestinationAtStart(); });
    std::vector<std::string> order;
    const char* starts[] = {"Teacher/Middle", "Teacher/Right", "Teacher/Left",
                            "Teacher/BackMiddle", "Teacher/BackRight", "Teacher/BackLeft"};
    for (int i = 0; i < 64; ++i) {
        run.step();
        for (const DebugRay& r : rays.view.rays()) {
            if (r.frame != run.frame()) continue;
            for (const char* s : starts)
                if (distance(normalized(r.direction), run.at(s).forward()) < 1e-4f &&
                    std::abs(length(r.direction) - 10) < 1e-3f)
                    order.push_back(s + 8);
        }
    }
    // Front at 3, 9, 12, 15, ... frames; back at 30 and 60 (after the front ray of frame 60).
    const std::vector<std::string> want = {"Middle", "Right", "Left",  "Middle", "Right",     "Left",
                                           "Middle", "BackMiddle", "Right", "Left", "Middle", "Right",
                                           "Left",   "Middle", "Right", "Left",  "BackRight", "Middle"};
    EXPECT_EQ(order, want);
}

// A 60 s patrol through many arrivals and waypoints: exactly 15 front and 2 back rays a second.
TEST(Fans, DoNotPileUpOverALongPatrol) {
    ChaseRun run([](JsonValue& s) { moveTo(s, "WayPoints/Walk", 6, 1, 3); });
    const Fans f = record(run, 3600);
    EXPECT_EQ(f.front.size(), 900u);
    EXPECT_EQ(f.back.size(), 120u);
}

// At 30 and 24 fps a wait ends on the first frame past its time: fewer rays, never more.
TEST(Fans, AtOtherFrameRatesAtMostFifteenAndTwoASecond) {
    for (int fps : {30, 24}) {
        SCOPED_TRACE(fps);
        ChaseRun run;
        RayCounter rays(run.world);
        int front = 0, back = 0;
        for (int i = 0; i < 30 * fps; ++i) {
            run.world.step(1.0 / fps);
            for (const DebugRay& r : rays.view.rays())
                if (r.frame == run.frame() && r.colour == Colour{1, 0, 0, 1}) (dot(r.direction, run.at("Teacher").forward()) < 0 ? back : front)++;
        }
        EXPECT_LE(front, 15 * 30);
        EXPECT_LE(back, 2 * 30);
        EXPECT_GT(front, 10 * 30);  // still casting
    }
}

// No back fan with isBackRayCast clear; no ray at time scale 0.
TEST(Fans, NoneWithoutBackFanOrAtTimeScaleZero) {
    ChaseRun front([](JsonValue& s) { teacherValue(s, "isBackRayCast", JsonValue::boolean(false)); });
    EXPECT_TRUE(record(front, 120).back.empty());

    ChaseRun frozen;
    frozen.during([&] { frozen.world.setTimeScale(0); });
    const Fans f = record(frozen, 120);
    EXPECT_TRUE(f.front.empty());
    EXPECT_TRUE(f.back.empty());
}

// What the first ray sees, by what stands in front of the teacher.
TEST(Vision, WhatARayReactsTo) {
    struct Row {
        const char* what;
        std::function<void(JsonValue&)> scene;
        bool detected;
        const char* door;  // the door or drawer in front, or null
        bool opened;
    };
    // The teacher holds still, facing +z, so the middle ray runs straight ahead.
    const auto playerAhead = [](JsonValue& s) {
        moveTo(s, "Player", 0, 0.92f, 5);
        teacherValue(s, "agentSpeed", JsonValue::number(0));
        componentIn(placed(s, "Teacher"), "NavAgent").set("angularSpeed", JsonValue::number(0));
    };
    const auto with = [&](const char* prop, float z) {
        return [=](JsonValue& s) {
            playerAhead(s);
            moveTo(s, prop, 0, prop[6] == 'W' || prop[6] == 'G' ? 1.5f : 1.0f, z);
        };
    };
    const Row rows[] = {
        {"the player in the open", playerAhead, true, nullptr, false},
        {"a wall on a seen layer", with("Rooms/Wall", 3), false, nullptr, false},
        {"a pane on another layer", with("Rooms/Glass", 3), true, nullptr, false},
        {"a door in front", with("Rooms/Door", 3), false, "Rooms/Door", true},
        {"a locked door", with("Rooms/LockedDoor", 3), false, "Rooms/LockedDoor", false},
        {"a \"door\" in lower case", with("Rooms/LowerDoor", 3), false, "Rooms/LowerDoor", false},
        {"a drawer", with("Rooms/Drawer", 3), false, "Rooms/Drawer", true},
        {"a \"Door\" without DoorController", with("Rooms/BareDoor", 3), false, nullptr, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ChaseRun run(r.scene);
        ASSERT_TRUE(run.ok()) << run.why();
        run.step(2);  // the first middle ray: frame 4
        EnemyController& t = run.teacher();
        EXPECT_EQ(t.isPlayerDetected, r.detected);
        EXPECT_EQ(run.count("Player Detected"), r.detected ? 1 : 0);
        if (r.detected) {
            EXPECT_EQ(t.target.get(), &run.player());
        }
        if (r.door) {
            auto& door = *run.at(r.door).getComponent<DoorController>();
            const bool reacts = std::string(r.door) != "Rooms/LowerDoor";
            EXPECT_EQ(t.doorController.get(), reacts ? &door : nullptr);
            EXPECT_EQ(door.isEnemy, reacts);
            EXPECT_EQ(door.isOpen, r.opened);
            run.step(30);
            const auto states = run.states(r.door);
            EXPECT_EQ(std::find(states.begin(), states.end(), "Open") != states.end(), r.opened);
        } else {
            EXPECT_EQ(t.doorController.get(), nullptr);
        }
    }
}

// A second sighting keeps the first target; a knocked-down teacher opens doors but sees
// no player; a player right behind is seen by the back fan only.
TEST(Vision, TargetKeptDownAndBehind) {
    {
        ChaseRun second([](JsonValue& s) { moveTo(s, "Player", 0, 0.92f, 5); });
        Object& other = second.at("Routes/T0");
        second.during([&] { second.teacher().GoToPlayerCustom(&other, false); });
        second.step(3);
        EXPECT_EQ(second.teacher().target.get(), &other);
        EXPECT_EQ(second.count("Player Detected"), 0);
    }

    {
    ChaseRun down([](JsonValue& s) {
        moveTo(s, "Player", 1.5f, 0.92f, 5);
        moveTo(s, "Rooms/Door", -1.5f, 1, 5);
        placed(s, "Rooms/Door").set("rotation", vec3(0, 0, 0));
    });
    down.during([&] { down.teacher().GotHit(); });
    // Turned to face the player, then the door: both in reach of the middle ray.
    down.during([&] { down.at("Teacher/Middle").lookAt(down.player().position()); });
    down.step(12);
    EXPECT_FALSE(down.teacher().isPlayerDetected);
    down.during([&] { down.at("Teacher/Middle").lookAt(down.at("Rooms/Door").position()); });
    down.step(12);
    EXPECT_TRUE(down.at("Rooms/Door").getComponent<DoorController>()->isOpen);
    EXPECT_FALSE(down.teacher().isPlayerDetected);
    }

    for (bool backFan : {true, false}) {
        SCOPED_TRACE(backFan ? "with the back fan" : "without");
        ChaseRun behind([&](JsonValue& s) {
            moveTo(s, "Player", 0, 0.92f, -3);
            teacherValue(s, "isBackRayCast", JsonValue::boolean(backFan));
        });
        behind.step(28);
        EXPECT_FALSE(behind.teacher().isPlayerDetected);  // the front fan saw nothing
        behind.step(1);                                    // frame 30: the back middle ray
        EXPECT_EQ(behind.teacher().isPlayerDetected, backFan);
    }
}
