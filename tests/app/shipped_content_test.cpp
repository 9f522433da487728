// The shipped content folder: it checks clean, builds, and a broken copy of it fails
// with the file, line and object.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/placeholder_sign.h"
#include "platform/content/content.h"
#include "platform/core/world.h"

using namespace ph;
namespace fs = std::filesystem;

namespace {
std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (auto& l : lines) out += l + "\n";
    return out;
}
}  // namespace

TEST(SceneContent, TheShippedContentChecksCleanAndBuildsThePlaceholder) {
    std::vector<std::string> errors;
    auto content = Content::open(PH_CONTENT_DIR, errors);
    EXPECT_TRUE(errors.empty()) << joined(errors);
    EXPECT_TRUE(content->checkAll().empty()) << joined(content->checkAll());
    ASSERT_GE(content->sceneCount(), 1);
    EXPECT_EQ(content->sceneName(0), "Placeholder");

    World world;
    world.setLogToStderr(false);
    world.setSceneSource(content.get());
    ASSERT_TRUE(world.loadSceneNow(0, errors)) << joined(errors);
    auto* sign = world.findComponent<PlaceholderSign>();
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(sign->lamp.get(), world.find("Sign/Lamp"));
}

TEST(SceneContent, ABrokenCopyOfTheShippedContentFails) {
    fs::path dir = fs::path(testing::TempDir()) / "sf_broken_copy" / "content";
    fs::remove_all(dir.parent_path());
    fs::create_directories(dir);
    fs::copy(PH_CONTENT_DIR, dir, fs::copy_options::recursive);
    std::string text;
    {
        std::ifstream in(dir / "scenes/Placeholder.json");
        std::stringstream ss;
        ss << in.rdbuf();
        text = ss.str();
    }
    size_t at = text.find("\"period\"");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 8, "\"perod\"");
    std::ofstream(dir / "scenes/Placeholder.json") << text;
    int line = 1 + int(std::count(text.begin(), text.begin() + ptrdiff_t(at), '\n'));

    std::vector<std::string> errors;
    auto content = Content::open(dir, errors);
    EXPECT_TRUE(errors.empty()) << joined(errors);
    auto all = content->checkAll();
    ASSERT_EQ(all.size(), 1u) << joined(all);
    EXPECT_EQ(all[0].rfind("content/scenes/Placeholder.json:" + std::to_string(line) + ": Sign: PlaceholderSign has no field \"perod\" (did you mean \"period\"?)", 0), 0u)
        << all[0];
    fs::remove_all(dir.parent_path());
}

