// A scene file: checked as `prankhouse check` checks it, then, when the check passes,
// loaded into a world with every service, as a run's first scene.
#include "fuzz/fuzz_target.h"
#include "platform/content/content.h"
#include "platform/core/service.h"
#include "platform/core/world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ph::Content content;
    content.addScene("Fuzz", std::string(ph::fuzz::text(data, size)), "scenes/Fuzz.json");
    if (!content.checkAll().empty()) return 0;
    ph::World world;
    world.setLogToStderr(false);
    world.setSceneSource(&content);
    ph::installServices(world);
    std::vector<std::string> errors;
    world.loadSceneNow(0, errors);
    return 0;
}
