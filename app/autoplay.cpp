#include "app/autoplay.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "levelflow/game_play_ui.h"
#include "levelflow/time_bar.h"
#include "platform/content/files.h"
#include "platform/content/json.h"
#include "platform/core/world.h"
#include "platform/script/script.h"

namespace autoplay {

namespace fs = std::filesystem;

namespace {

// What a player can do, as steps: everything else would reach past the controls.
constexpr std::array<std::string_view, 7> kPlayerSteps = {"walk_to", "aim", "click", "until", "frames", "expect",
                                                          "watch"};

constexpr double kPlanFps = 60;  // plans are checked, and run, on the fixed 1/60 s step

// Before the first plan: the briefing's text as typed, one watch line a letter.
constexpr std::string_view kRunHead = R"([
  {"watch": ["path:Canvas/InstructionPanel/Bar/DlgBar_Text.text"]}
]
)";

// On the complete panel, on to the next level: the scene loads again at the end of the
// click's frame, so the next plan starts one frame on, in the new level's first frame.
constexpr std::string_view kNext = R"([
  {"click": "Canvas/CompletePanel/Box/Next"},
  {"frames": 1}
]
)";

// On the last level's panel Next is hidden ("All levels done" in its place); its key
// is tried all the same, and the run looks on for a second.
constexpr std::string_view kLastLevelEnd = R"([
  {"expect": "path:Canvas/CompletePanel/Box/Next.active", "equals": false},
  {"expect": "path:Canvas/CompletePanel/Box/AllDone.active", "equals": true},
  {"key": "Return"},
  {"frames": 1},
  {"key": "Return", "held": false},
  {"frames": 60}
]
)";

}  // namespace

fs::path planPath(const fs::path& contentDir, int level) {
    return contentDir / "autoplay" / ("level" + std::to_string(level) + ".json");
}

bool checkPlan(const std::string& text, const std::string& fileName, const ph::SceneSource* source,
               std::vector<std::string>& errors) {
    ph::Script script;
    if (!ph::Script::parse(text, fileName, source, kPlanFps, script, errors)) return false;
    bool ok = true;
    for (const ph::ScriptStep& step : script.steps()) {
        if (std::find(kPlayerSteps.begin(), kPlayerSteps.end(), step.kind->name) != kPlayerSteps.end()) continue;
        errors.push_back(fileName + ":" + std::to_string(step.line) + ": \"" + step.kind->name +
                         "\" is no step a player can take; a plan uses walk_to, aim, click, until, frames, expect "
                         "and watch only");
        ok = false;
    }
    return ok;
}

bool readPlan(const fs::path& contentDir, int level, ph::ScriptPart& out, std::vector<std::string>& errors) {
    const fs::path path = planPath(contentDir, level);
    out.name = path.string();
    std::string why;
    if (!ph::readFileWithin(path.string(), ph::kMaxScriptBytes, "a plan", out.text, why)) {
        errors.push_back(out.name + ": cannot read the plan: it " + why);
        return false;
    }
    return checkPlan(out.text, out.name, nullptr, errors);
}

bool runParts(const fs::path& contentDir, int from, int to, std::vector<ph::ScriptPart>& parts,
              std::vector<std::string>& errors) {
    parts.clear();
    parts.push_back({std::string(kRunHead), "the run's start"});
    bool ok = true;
    for (int level = from; level <= to; ++level) {
        if (level > from) parts.push_back({std::string(kNext), "Next to level " + std::to_string(level)});
        ph::ScriptPart plan;
        ok = readPlan(contentDir, level, plan, errors) && ok;
        parts.push_back(std::move(plan));
    }
    if (to == kLevels - 1) parts.push_back({std::string(kLastLevelEnd), "the last level's end"});
    return ok;
}

void checkPlans(const fs::path& contentDir, const ph::SceneSource* source, std::vector<std::string>& errors) {
    for (int level = 0; level < kLevels; ++level) {
        const fs::path path = planPath(contentDir, level);
        std::error_code ec;
        if (!fs::exists(path, ec)) continue;  // a level whose plan has not landed
        std::string text, why;
        if (!ph::readFileWithin(path.string(), ph::kMaxScriptBytes, "a plan", text, why)) {
            errors.push_back(path.string() + ": cannot read the plan: it " + why);
            continue;
        }
        checkPlan(text, path.string(), source, errors);
    }
}

std::string levelFailure(ph::World& world) {
    const GamePlayUI* ui = GamePlayUI::Instance.get();
    if (!ui || !ui->FailPanel || !ui->FailPanel->activeInHierarchy()) return {};
    const std::string level = "level " + std::to_string(world.getInt(saved::Level)) + " failed";
    const TimeBar* bar = world.findComponent<TimeBar>();
    if (bar && bar->TimeUptext && bar->TimeUptext->activeInHierarchy())
        return level + ": its time limit of " + ph::formatNumber(bar->maxTime, ph::JsonValue::Precision::Float) +
               " s ran out before the plan reached the complete panel";
    return level + ": the fail panel is up (a teacher caught the player) before the plan reached the complete panel";
}

}  // namespace autoplay
