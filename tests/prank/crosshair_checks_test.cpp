// What `prankhouse check` says of the player's look-at in a level scene: a level wired in
// part, the objects found by tag lacking what their rows enable, or enabled at load.
#include <gtest/gtest.h>

#include "tests/prank/prank_rooms.h"
#include "tests/support/lines.h"

using namespace ph;
using namespace ph::test;

// Each row checks the rooms fixture after one piece of its text is swapped, and compares the
// scene's whole error list with the row's: how many there are, their order, and how each one ends.
// The first row swaps nothing and expects no errors, so an error it reports comes from the fixture
// itself and not from a swap.
TEST(CrosshairChecks, PartlyWiredLevelsAndTaggedObjectsAreContentErrors) {
    struct Case {
        const char* what;
        std::string from, to;  // the change to the rooms fixture
        std::vector<std::string> errors;  // each ends one line of the report, in order
    };
    // The multi-line rows carry the fixture's own line breaks and indentation, so reformatting the
    // fixture means changing them too. The enabled pizza animation gives two errors from one edit:
    // the object is named for being enabled, and it then no longer counts as the disabled one its
    // tag needs. The last row expects none, since one fit object is enough for a tag and the bare
    // trigger volume sharing it does no harm.
    const Case cases[] = {
        {"the fixture as it is", "", "", {}},
        {"a level's box left out", R"("CashOutPoint": "Levels/Level14/Exit",)", "",
         {"Player: CrosshairGUI.CashOutPoint: is required once level 14 is wired (its other objects are set)"}},
        {"a tag spelt otherwise", R"("tag": "pizza")", R"("tag": "Pizza")",
         {"Player: CrosshairGUI: tag \"pizza\": no object with it carries a disabled AnimationController, which its rows "
          "enable; tagged: none"}},
        {"an animation enabled in the file", R"({"name": "Pizza", "tag": "pizza", "position": [1.0, 1.7, 1.732],
            "components": [
              {"type": "BoxCollider", "size": [0.3, 0.3, 0.3]},
              {"type": "AnimationController", "enabled": false,)",
         R"({"name": "Pizza", "tag": "pizza", "position": [1.0, 1.7, 1.732],
            "components": [
              {"type": "BoxCollider", "size": [0.3, 0.3, 0.3]},
              {"type": "AnimationController",)",
         {"Player: CrosshairGUI: tag \"pizza\": Levels/Level8/Pizza: its AnimationController is enabled in the file, so it "
          "would play at load; disable it",
          "Player: CrosshairGUI: tag \"pizza\": no object with it carries a disabled AnimationController, which its rows "
          "enable; tagged: Levels/Level8/Pizza"}},
        {"the newspaper without its collider",
         R"({"type": "BoxCollider", "size": [0.3, 0.3, 0.3], "enabled": false},
              {"type": "AnimationController", "enabled": false, "controller": "anim/DoorSwing"})",
         R"({"type": "AnimationController", "enabled": false, "controller": "anim/DoorSwing"})",
         {"Player: CrosshairGUI: tag \"newspaper\": no object with it carries a disabled AnimationController and a disabled "
          "BoxCollider, which its rows enable; tagged: Levels/Level3/Newspaper"}},
        {"level 3's intro volume shares \"newspaper\"", R"({"name": "Exit", "active": false, "tag": "playeroutforscene4")",
         R"({"name": "IntroVolume", "tag": "newspaper", "components": [{"type": "BoxCollider", "isTrigger": true}]},
          {"name": "Exit", "active": false, "tag": "playeroutforscene4")",
         {}},
    };
    for (const Case& c : cases) {
        Content& content = prankRoomsContent(c.from, c.to);
        std::vector<std::string> errors;
        content.check(content.sceneIndex("PrankRooms"), errors);
        // Stops the whole test on a mismatch, later rows included, because the loop below indexes
        // the expected list by the reported one's positions.
        ASSERT_EQ(errors.size(), c.errors.size()) << c.what << ":\n" << joinedLines(errors);
        for (size_t k = 0; k < errors.size(); ++k) {
            const std::string& e = errors[k];
            // The length is tested first: with a 10-character report and a 12-character ending the
            // unsigned subtraction would wrap round, and compare would throw for a start past the
            // end.
            EXPECT_TRUE(e.size() >= c.errors[k].size() && e.compare(e.size() - c.errors[k].size(), std::string::npos, c.errors[k]) == 0)
                << c.what << ":\n" << e << "\nwanted the end:\n" << c.errors[k];
        }
    }
}
