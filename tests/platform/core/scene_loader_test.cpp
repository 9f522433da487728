// A button's SceneLoader: the named scene at the end of the frame; an unknown name
// logs one line and the scene stays; a loader without a scene is a content error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/content/content.h"
#include "platform/core/scene_loader.h"
#include "platform/core/trace.h"
#include "platform/core/world.h"
#include "tests/platform/core/code_scenes.h"
#include "tests/support/trace_events.h"

using namespace ph;
using ph::test::CaseWorld;

namespace {

// Checks SceneLoader both at work and as scene content. The first test builds a world per case,
// calls Load inside a frame, and compares the active scene, the number of times "Game" was built
// and the logged lines, which logLines takes from the trace. The second puts a component's JSON
// into a scene text and compares the errors from Content::check in full.
std::vector<std::string> logLines(const Trace& trace) {
    std::vector<std::string> out;
    for (const JsonValue& e : test::traceEvents(trace, "log")) out.push_back(e.find("text")->asString());
    return out;
}

TEST(SceneLoader, LoadsTheNamedSceneAtTheEndOfTheFrameOrLogsOneLineAndStays) {
    struct Case {
        std::string scene;
        std::string after;  // the active scene a frame later
        std::vector<std::string> log;
    } cases[] = {
        {"Menu", "Menu", {}},
        {"Game", "Game", {}},  // its own scene: loaded afresh
        {"Nowhere", "Game", {"loadScene: no scene \"Nowhere\" in the build list"}},
        {"menu", "Game", {"loadScene: no scene \"menu\" in the build list"}},  // names are exact
    };
    for (const Case& c : cases) {
        CaseWorld w;
        Trace trace;
        w.world.setTrace(&trace);
        SceneLoader* loader = nullptr;
        // Tells a fresh load of "Game" from staying in it, since the active scene's name is the
        // same both ways.
        int gameBuilds = 0;
        w.scenes.add("Game", [&](World& world, Scene& s) {
            ++gameBuilds;
            // Set again on each build, so after a reload it points at the new scene's loader.
            loader = world.createObject("Back", nullptr, &s)->addComponent<SceneLoader>();
            loader->scene = c.scene;
        });
        w.scenes.add("Menu", [](World& world, Scene& s) { world.createObject("Title", nullptr, &s); });
        ASSERT_TRUE(w.load(0));
        w.frames(1);
        test::duringNextFrame(w.world, [&] {
            loader->Load();
            EXPECT_EQ(w.world.activeScene()->name(), "Game") << c.scene << ": not before the frame ends";
        });  // that frame ends
        EXPECT_EQ(w.world.activeScene()->name(), c.after) << c.scene;
        // The first load builds "Game" once; only the case that names "Game" builds it again,
        // giving 2.
        EXPECT_EQ(gameBuilds, c.scene == "Game" ? 2 : 1) << c.scene;
        // Compares whole lists: a good name must log nothing, a bad one exactly one line.
        EXPECT_EQ(logLines(trace), c.log) << c.scene;
    }
}

TEST(SceneLoader, ALoaderWithoutASceneIsAContentErrorNamingFileLineAndObject) {
    struct Case {
        std::string component;
        std::vector<std::string> errors;
    } cases[] = {
        {R"({ "type": "SceneLoader", "scene": "GUI" })", {}},
        {R"({ "type": "SceneLoader" })",
         {"scenes/S.json:3: Canvas/Back: SceneLoader.scene: is required: the name of the scene to load, as the "
          "build list writes it"}},
        {R"({ "type": "SceneLoader", "scene": "" })",
         {"scenes/S.json:3: Canvas/Back: SceneLoader.scene: is required: the name of the scene to load, as the "
          "build list writes it"}},
    };
    for (const Case& c : cases) {
        Content content;
        content.addScene("S",
                         "{ \"objects\": [\n{ \"name\": \"Canvas\", \"children\": [\n  { \"name\": \"Back\", "
                         "\"components\": [ " + c.component + " ] } ] } ] }",
                         "scenes/S.json");
        std::vector<std::string> errors;
        content.check(0, errors);
        EXPECT_EQ(errors, c.errors) << c.component;
    }
}

}  // namespace
