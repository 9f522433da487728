#pragma once
// The picture, drawn in this process into a window on Xvfb and read back: one window
// for a whole suite, a world per test drawn into it, the colour at a pixel. A test
// skips where no X server can start.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/content/content.h"
#include "platform/core/world.h"
#include "platform/ui/texture.h"
#include "platform/window/font_files.h"
#include "platform/window/screenshot.h"
#include "platform/window/window.h"
#include "platform/window/window_renderer.h"
#include "tests/platform/window/x_server.h"

namespace ph::test {

struct Rgb {
    int r, g, b;
};

// One window for the whole suite, and a world per test drawn into it.
class RenderFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!XServer::get().ok()) return;
        ::setenv("DISPLAY", XServer::get().display().c_str(), 1);
        ::unsetenv("WAYLAND_DISPLAY");
        std::string error;
        window_ = Window::open({}, error).release();
        ASSERT_TRUE(window_) << error;
        renderer_ = new WindowRenderer();
        FontBake fonts(findDefaultFont());
        ASSERT_TRUE(renderer_->init(fonts, error)) << error;
    }
    static void TearDownTestSuite() {
        delete renderer_;
        delete window_;
        renderer_ = nullptr;
        window_ = nullptr;
    }
    void SetUp() override { PH_NEED_X_SERVER(); }
    // A failed test leaves its last picture where its message says.
    void TearDown() override {
        if (!HasFailure() || pixels_.rgba.empty()) return;
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        const std::string file = testing::TempDir() + "render_" + info->name() + ".png";
        std::string error;
        if (writePng(pixels_, file, error)) std::fprintf(stderr, "the last picture: %s\n", file.c_str());
    }

    void load(const std::string& scene) {
        world_ = std::make_unique<World>();
        world_->setLogToStderr(false);
        world_->setScreen(window_->drawableSize());
        installServices(*world_);
        std::vector<std::string> errors;
        content_ = Content::open(std::string(PH_TEST_DIR) + "/platform/window/fixtures/content", errors);
        ASSERT_TRUE(content_ && errors.empty()) << errors.front();
        // The eye every scene here is seen from, standing at the origin looking along +z.
        std::string withEye = scene;
        const std::string objects = "\"objects\": [";
        withEye.insert(withEye.find(objects) + objects.size(),
                       R"({ "name": "Eye", "tag": "MainCamera", "position": [0, 1.6, 0],
                            "components": [ { "type": "Camera", "near": 0.1 } ] },)");
        content_->addScene("Test", withEye);
        world_->setSceneSource(content_.get());
        ASSERT_TRUE(world_->loadSceneNow(content_->sceneIndex("Test"), errors)) << errors.front();
    }
    // A frame run and drawn; its picture read back (rows from the top).
    void frame() {
        world_->step(1.0 / 60);
        renderer_->drawFrame(*world_, window_->drawableSize(), 1.0f / 60);
        pixels_ = readDrawable(window_->drawableSize());
        window_->swap();
    }
    // The colour at px (x, y) from the bottom left, as the UI measures.
    Rgb at(int x, int y) const {
        const uint8_t* p = &pixels_.rgba[(size_t(pixels_.height - 1 - y) * size_t(pixels_.width) + size_t(x)) * 4];
        return {p[0], p[1], p[2]};
    }
    // The mean x of the pixels of row y close to `c`; -1 when there are none.
    int centreOf(Rgb c, int y) const {
        long sum = 0, n = 0;
        for (int x = 0; x < pixels_.width; ++x) {
            Rgb p = at(x, y);
            if (std::abs(p.r - c.r) < 20 && std::abs(p.g - c.g) < 20 && std::abs(p.b - c.b) < 20) sum += x, ++n;
        }
        return n ? int(sum / n) : -1;
    }
    // Inactive objects too.
    Object& find(const char* path) {
        Object* found = nullptr;
        world_->forEachObject([&](Object& o) { return (found = o.matchesPath(path) ? &o : nullptr) != nullptr; });
        EXPECT_TRUE(found) << path;
        return *found;
    }

    inline static Window* window_ = nullptr;
    inline static WindowRenderer* renderer_ = nullptr;
    std::unique_ptr<Content> content_;
    std::unique_ptr<World> world_;
    TextureData pixels_;
};

}  // namespace ph::test

#define EXPECT_RGB(got, R, G, B)                                                   \
    do {                                                                           \
        ::ph::test::Rgb g_ = (got);                                                            \
        EXPECT_NEAR(g_.r, R, 8);                                                   \
        EXPECT_NEAR(g_.g, G, 8);                                                   \
        EXPECT_NEAR(g_.b, B, 8);                                                   \
    } while (0)

