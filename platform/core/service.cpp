/*
 * Collects service factories during static initialisation, builds them into a world in a fixed
 * order and destroys them in reverse. The world owns its services in one list and also keeps plain
 * pointers to them among its systems, so both lists must change together. The last part hands out
 * move channels and queues moved objects on them.
 */
#include "platform/core/service.h"

#include <algorithm>
#include <tuple>

#include "platform/core/world.h"

namespace ph {

namespace {

// Filled during static initialisation, from every linked service's own files; the
// order is fixed on first use, when all of them have run.
struct ServiceList {
    std::vector<ServiceInfo> infos;
    bool sorted = false;
};

ServiceList& serviceList() {
    // Built on the first call, so registrations work whatever order the files' statics are
    // initialised in.
    static ServiceList list;
    return list;
}

}  // namespace

ServiceRegistration registerService(ServiceInfo info) {
    ServiceList& list = serviceList();
    list.infos.push_back(std::move(info));
    list.sorted = false;
    return {};
}

const std::vector<ServiceInfo>& registeredServices() {
    ServiceList& list = serviceList();
    if (!list.sorted) {
        std::stable_sort(list.infos.begin(), list.infos.end(), [](const ServiceInfo& a, const ServiceInfo& b) {
            // Names break ties, so link order matters only when both match: (5, z), (10, a), (10,
            // b).
            return std::tie(a.order, a.name) < std::tie(b.order, b.name);
        });
        list.sorted = true;
    }
    return list.infos;
}

void installServices(World& world) {
    // A key the world already has is skipped before its factory runs, so a service added
    // beforehand stays in place.
    for (const ServiceInfo& info : registeredServices())
        if (!world.hasService(info.key)) world.addService(info.make(world), info.key, info.name);
}

// --- the world's side --------------------------------------------------------------

bool World::hasService(ServiceKey key) const {
    for (const OwnedService& s : services_)
        if (s.key == key) return true;
    return false;
}

System* World::addService(std::unique_ptr<System> service, ServiceKey key, std::string name) {
    if (!service) return nullptr;
    if (hasService(key)) {
        log("addService: the world already has a " + name + "; the second one is dropped");
        return nullptr;
    }
    System* raw = service.get();
    services_.push_back({key, std::move(name), std::move(service)});
    systems_.push_back(raw);
    return raw;
}

// The plain pointers go first, while services_ can still tell which systems are services; other
// systems stay.
void World::closeServices() {
    // Later services may use earlier ones: the last made goes first.
    std::erase_if(systems_, [&](System* s) {
        return std::any_of(services_.begin(), services_.end(), [s](const OwnedService& o) { return o.system.get() == s; });
    });
    while (!services_.empty()) services_.pop_back();
}

// Call only from inside a catch handler: the bare throw needs a current exception, or the program
// terminates.
void World::reportSystemThrow(System& s, const char* hook) {
    std::string name;
    for (const OwnedService& o : services_)
        if (o.system.get() == &s) name = o.name;
    if (name.empty()) name = demangledName(typeid(s).name());
    try {
        throw;
    } catch (const std::exception& e) {
        log(name + " (service) " + hook + ": " + e.what());
    } catch (...) {
        log(name + " (service) " + hook + ": unknown exception");
    }
}

// --- change marks ------------------------------------------------------------------

int World::watchMoves() {
    for (int i = 0; i < kMoveChannels; ++i)
        if (!(moveWatchMask_ >> i & 1)) {
            // Takes the lowest free bit: mask 0b101 yields channel 1 and becomes 0b111.
            moveWatchMask_ = uint8_t(moveWatchMask_ | 1u << i);
            moveChannels_[size_t(i)].marked.reserve(256);
            moveChannels_[size_t(i)].draining.reserve(256);
            return i;
        }
    log("watchMoves: all " + std::to_string(kMoveChannels) + " move channels are taken");
    return -1;
}

void World::markMoved(Object& o) {
    if (o.dead_) return;
    // Watched channels not yet marked for this object, so repeated moves queue it once: watch mask
    // 0b11 with movedFor_ 0b01 leaves 0b10, channel 1 alone.
    const uint8_t missing = uint8_t(moveWatchMask_ & ~o.movedFor_);
    for (int i = 0; i < kMoveChannels; ++i)
        if (missing >> i & 1) moveChannels_[size_t(i)].marked.push_back(o.ref());
    o.movedFor_ = uint8_t(o.movedFor_ | missing);
}

}  // namespace ph
