// The showcase scene holds one of every mesh shape, material, particle preset and
// teacher pose, a second camera and the highlight outline, and at the frame its
// committed picture is taken (docs/showcase.png: --fps 60 --frames 160) every preset has
// particles alive and every pose is shown. A preset, pose, shape or material added to
// the engine and not to the showcase fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/content/content.h"
#include "platform/core/camera.h"
#include "platform/core/figure.h"
#include "platform/core/highlight_effect.h"
#include "platform/core/particles.h"
#include "platform/core/world.h"
#include "platform/headless/headless.h"
#include "platform/ui/canvas.h"
#include "platform/ui/mesh.h"
#include "tests/support/lines.h"

using namespace ph;
namespace fs = std::filesystem;

namespace {

constexpr int kPictureFrame = 160;  // the frame docs/showcase.png shows

// Every material the content ships: "materials/Floor" for assets/materials/Floor.material.json.
std::set<std::string> shippedMaterials() {
    std::set<std::string> out;
    const fs::path assets = fs::path(PH_CONTENT_DIR) / "assets";
    for (const auto& e : fs::recursive_directory_iterator(assets)) {
        const std::string file = e.path().filename().string();
        const std::string ending = ".material.json";
        if (file.size() > ending.size() && file.ends_with(ending)) {
            const std::string dir = fs::relative(e.path().parent_path(), assets).generic_string();
            out.insert(dir + "/" + file.substr(0, file.size() - ending.size()));
        }
    }
    return out;
}

TEST(Showcase, HoldsOneOfEverythingAndShowsEveryPresetAndPoseInItsPicture) {
    std::vector<std::string> errors;
    auto content = Content::open(PH_CONTENT_DIR, errors);
    ASSERT_TRUE(content && errors.empty()) << test::joinedLines(errors);
    ASSERT_EQ(content->sceneName(content->sceneCount() - 1), "showcase") << "last in the build list";

    World world;
    world.setLogToStderr(false);
    world.setSceneSource(content.get());
    HeadlessOptions o;
    o.scene = "showcase";
    o.frames = kPictureFrame;
    const HeadlessResult r = runHeadless(world, o);
    ASSERT_EQ(r.status, RunStatus::Ok) << r.message;

    std::set<std::string> shapes, materials, presets, poses;
    int highlights = 0, canvases = 0;
    world.forEachObject([&](Object& ob) {
        if (!ob.activeInHierarchy()) return;
        for (int i = 0; i < ob.componentCount(); ++i) {
            Component* c = ob.component(i);
            if (!c->isActiveAndEnabled()) continue;
            if (auto* m = dynamic_cast<Mesh*>(c)) {
                shapes.insert(std::to_string(int(m->shape)));
                if (m->material) materials.insert(m->material.name());
            } else if (auto* p = dynamic_cast<Particles*>(c)) {
                if (p->live() > 0) presets.insert(p->preset);
            } else if (auto* f = dynamic_cast<Figure*>(c)) {
                poses.insert(f->poseName());
            } else if (dynamic_cast<HighlightEffect*>(c)) {
                ++highlights;
            } else if (dynamic_cast<Canvas*>(c)) {
                ++canvases;
            }
        }
    });
    EXPECT_EQ(shapes.size(), 5u) << "box, plane, sphere, cylinder, capsule";
    EXPECT_EQ(materials, shippedMaterials());
    std::set<std::string> allPresets;
    for (const ParticlePreset& p : particlePresets()) allPresets.insert(std::string(p.name));
    EXPECT_EQ(presets, allPresets) << "each with particles alive in the picture";
    std::set<std::string> allPoses;
    for (std::string_view p : figurePoseNames()) allPoses.insert(std::string(p));
    EXPECT_EQ(poses, allPoses);
    std::vector<Camera*> cameras;
    Camera::rendering(world, cameras);
    EXPECT_GE(cameras.size(), 2u) << "a second camera's view: the cut-scene's face camera";
    EXPECT_GE(highlights, 1);
    EXPECT_GE(canvases, 1);
}

}  // namespace
