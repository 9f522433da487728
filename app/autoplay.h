#pragma once
// The bot's plans: content/autoplay/levelN.json, one per prank level, a run script
// that plays the level with only what a player has (walking, aiming, clicking,
// waiting and looking). `prankhouse autoplay --level N` runs one; `prankhouse
// autoplay --from A --to B` plays levels A to B in one run, as a player goes on
// through Next; `prankhouse check` checks them all.
#include <filesystem>
#include <string>
#include <vector>

#include "levelflow/saved_keys.h"
#include "platform/headless/headless.h"

namespace ph {
class SceneSource;
class World;
}

namespace autoplay {

constexpr int kLevels = saved::kLevelCount;  // a plan per prank level

// The plan file of `level` under the content folder.
std::filesystem::path planPath(const std::filesystem::path& contentDir, int level);

// Parses `text` (named `fileName` in messages) as a run script and refuses any step a
// player could not take (teleport, set, call, store, ...). Appends one
// "FILE:LINE: problem" line per fault; true when there is none.
bool checkPlan(const std::string& text, const std::string& fileName, const ph::SceneSource* source,
               std::vector<std::string>& errors);

// Reads the plan of `level` and checks it as checkPlan does; the part is named by the
// plan's path. False with "FILE: problem" or "FILE:LINE: problem" lines appended.
bool readPlan(const std::filesystem::path& contentDir, int level, ph::ScriptPart& out,
              std::vector<std::string>& errors);

// The run a player makes from level `from` to `to` (0 <= from <= to < kLevels), one
// script in parts: a watch on the briefing's text (so the trace shows each level's
// instruction as it is typed), plan `from`, then for each next level the Next button
// of the complete panel and that level's plan, whose first step comes in the first
// frame of the reloaded level, as a plan's does on its own. A run that ends at the
// last level tries Next there once more, by its key (Return), and goes on for 1 s.
// Every plan is read and checked first; false with all their faults appended.
bool runParts(const std::filesystem::path& contentDir, int from, int to, std::vector<ph::ScriptPart>& parts,
              std::vector<std::string>& errors);

// Checks every plan present in the content folder; appends its faults.
void checkPlans(const std::filesystem::path& contentDir, const ph::SceneSource* source,
                std::vector<std::string>& errors);

// After a plan's run: why the level it left failed (its time limit ran out, or a
// teacher caught the player), or empty when it did not. A failed level fails the run,
// whatever the plan's last steps made of it.
std::string levelFailure(ph::World& world);

}  // namespace autoplay
