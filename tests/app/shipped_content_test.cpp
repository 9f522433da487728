// The shipped content folder: it checks clean, builds, and a broken copy of it fails
// with the file, line and object.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/ui.h"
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

TEST(SceneContent, TheShippedContentChecksCleanAndBuildsTheMenu) {
    std::vector<std::string> errors;
    // Faults found on opening arrive in errors, while those inside the scenes come from checkAll,
    // so both must be empty.
    auto content = Content::open(PH_CONTENT_DIR, errors);
    EXPECT_TRUE(errors.empty()) << joined(errors);
    EXPECT_TRUE(content->checkAll().empty()) << joined(content->checkAll());
    ASSERT_GE(content->sceneCount(), 1);
    EXPECT_EQ(content->sceneName(0), "GUI");

    World world;
    world.setLogToStderr(false);
    // The world gets a plain pointer, so content has to outlive it; being declared first, it is
    // destroyed last.
    world.setSceneSource(content.get());
    ASSERT_TRUE(world.loadSceneNow(0, errors)) << joined(errors);
    auto* menu = world.findComponent<UI>();
    ASSERT_NE(menu, nullptr);
    // The reference written in the scene file must resolve to the very object found at that path.
    EXPECT_EQ(menu->PrivacyPanel.get(), world.find("Canvas/PrivacyPanel"));
}

TEST(SceneContent, ABrokenCopyOfTheShippedContentFails) {
    fs::path dir = fs::path(testing::TempDir()) / "sf_broken_copy" / "content";
    // Clears what a stopped run left behind, since the copy below fails on files that already
    // exist.
    fs::remove_all(dir.parent_path());
    fs::create_directories(dir);
    fs::copy(PH_CONTENT_DIR, dir, fs::copy_options::recursive);
    std::string text;
    {
        std::ifstream in(dir / "scenes/GUI.json");
        std::stringstream ss;
        ss << in.rdbuf();
        text = ss.str();
    }
    size_t at = text.find("\"Click\":");
    ASSERT_NE(at, std::string::npos);
    // Replaces the 7 characters of the quoted name and leaves the colon. No line break changes, so
    // the line counted from this position stays right.
    text.replace(at, 7, "\"Clik\"");
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // folder is opened.
    std::ofstream(dir / "scenes/GUI.json") << text;
    int line = 1 + int(std::count(text.begin(), text.begin() + ptrdiff_t(at), '\n'));

    std::vector<std::string> errors;
    auto content = Content::open(dir, errors);
    EXPECT_TRUE(errors.empty()) << joined(errors);
    auto all = content->checkAll();
    ASSERT_EQ(all.size(), 1u) << joined(all);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the rest of the message free.
    EXPECT_EQ(all[0].rfind("content/scenes/GUI.json:" + std::to_string(line) + ": Menu: UI has no field \"Clik\" (did you mean \"Click\"?)", 0), 0u)
        << all[0];
    fs::remove_all(dir.parent_path());
}

