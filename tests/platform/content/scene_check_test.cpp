// The did-you-mean behind content messages: which name a typo most likely meant.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/content/scene_check.h"

using namespace ph;

namespace {

// Each row compares the whole answer of one call, an empty string meaning no suggestion. The edits
// allowed are a third of the letters written, but at least one: "Lamp" has 4 letters and gets 1,
// so "Clamps" at 2 is refused, while "abcdef" gets 2, which lets "abxyef" through and stops
// "abxyzf" at 3.
TEST(ClosestName, PicksThePlausibleTypoOrNothing) {
    // The two differ only in their last letter, so a wanted name ending in "c" is one edit from
    // both and the tie must go to the one listed first.
    const std::string longA(40'000, 'a'), longB = std::string(39'999, 'a') + "b";
    struct Case {
        const char* what;
        std::string wanted;
        std::vector<std::string> candidates;
        std::string expected;
    } cases[] = {
        {"a letter left out", "postion", {"name", "position", "rotation"}, "position"},
        {"two letters swapped", "DoorOpnere", {"DoorOpener", "Door"}, "DoorOpener"},
        {"case does not count", "SPEED", {"sped", "speed", "spee"}, "speed"},
        {"the closest wins, ties go to the first", "Lantern1", {"Lanterns12", "Lantern2", "Lantern3"}, "Lantern2"},
        {"the name itself is no suggestion", "Door", {"Door"}, ""},
        {"more than a third wrong", "abcdef", {"abxyzf"}, ""},
        {"a third wrong", "abcdef", {"abxyef"}, "abxyef"},
        {"two edits in a short name", "Lamp", {"Clamps"}, ""},
        {"a name cut short: the shortest it begins", "Front", {"FrontCamera", "FrontCam", "Side"}, "FrontCam"},
        {"nothing written", "", {"A"}, ""},
        {"long names, one letter off", std::string(39'999, 'a') + "c", {longA, longB}, longA},
        {"long names, far apart", std::string(40'000, 'c'), {longA, longB}, ""},
        // 17 edits in 60 letters: within a third, yet past what a typo is.
        {"many edits in a long name", std::string(43, 'x') + std::string(17, 'y'), {std::string(60, 'x')}, ""},
        {"16 edits in a long name", std::string(44, 'x') + std::string(16, 'y'), {std::string(60, 'x')},
         std::string(60, 'x')},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(closestName(c.wanted, c.candidates), c.expected);
    }
}

// The plain full-table distance, as the suggestion must agree with it on names short
// enough for the bound not to matter.
size_t fullDistance(const std::string& a, const std::string& b) {
    // d[i][j] holds the edits between the first i letters of a and the first j of b; the extra row
    // and column stand for the empty prefix.
    std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (size_t i = 1; i <= a.size(); ++i)
        for (size_t j = 1; j <= b.size(); ++j)
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1,
                                d[i - 1][j - 1] + (std::tolower(a[i - 1]) == std::tolower(b[j - 1]) ? 0 : 1)});
    return d[a.size()][b.size()];
}

TEST(ClosestName, AgreesWithTheFullDistanceOnShortNames) {
    // A fixed seed gives the same words on each run, so a failure can be repeated.
    std::mt19937 rng(7);
    auto word = [&](size_t most) {
        std::string s(1 + rng() % most, 'a');
        for (char& ch : s) ch = "abAB"[rng() % 4];  // few letters: many near misses
        return s;
    };
    for (int round = 0; round < 3000; ++round) {
        std::string wanted = word(12);
        std::vector<std::string> candidates;
        for (int i = 0; i < 4; ++i) candidates.push_back(word(12));
        // With at most 12 letters the limit stays at 4 or below, for example 2 for a word of 7 and
        // 1 for a word of 3.
        size_t limit = std::max<size_t>(1, wanted.size() / 3);
        std::string expected;
        // Starting one past the limit lets the strict comparison below accept a distance equal to
        // the limit and keep the first of equals.
        size_t best = limit + 1;
        for (auto& c : candidates) {
            // Only an exact match is skipped; a candidate that differs in case alone stays in with
            // distance 0.
            if (c == wanted) continue;
            size_t d = fullDistance(wanted, c);
            if (d < best) {
                best = d;
                expected = c;
            }
        }
        // Words have at least one letter, so an empty string here means that no candidate was
        // within the limit.
        if (expected.empty()) {
            // A name cut short: the shortest candidate that begins with it.
            for (auto& c : candidates)
                if (c.size() > wanted.size() && fullDistance(wanted, c.substr(0, wanted.size())) == 0 &&
                    (expected.empty() || c.size() < expected.size()))
                    expected = c;
        }
        EXPECT_EQ(closestName(wanted, candidates), expected) << wanted;
    }
}

}  // namespace
