#include "platform/core/contact.h"

#include <algorithm>

#include "platform/core/collider.h"
#include "platform/core/world.h"

namespace ph {

namespace {

bool takesPart(const Object& o) { return o.activeInHierarchy() && !o.destroyed(); }

// Disabled colliders and those on inactive objects take no part: no contacts.
bool takesPart(const Collider& c) { return !c.destroyed() && c.enabled() && takesPart(c.object()); }

}  // namespace

void World::deliverContacts(std::span<const ContactEvent> events) {
    if (events.empty()) return;
    if (contactObserver_) contactObserver_(events);
    // A callback may report contacts of its own (a scripted push): each depth has its
    // own list, kept between frames so a steady stream of events allocates nothing.
    if (contactScratch_.size() <= contactDepth_) contactScratch_.resize(contactDepth_ + 1);
    std::vector<PendingContact>& pending = contactScratch_[contactDepth_];
    pending.clear();
    for (size_t i = 0; i < events.size(); ++i) {
        const ContactEvent& e = events[i];
        if (!e.receiver || !e.other || !takesPart(*e.receiver)) continue;
        for (auto& c : e.receiver->components_)
            if (!c->dead_ && c->woken_) pending.push_back({c->order_, uint32_t(i), !isEnter(e.kind), c.get()});
    }
    std::sort(pending.begin(), pending.end(), [](const PendingContact& a, const PendingContact& b) {
        if (a.exit != b.exit) return b.exit;
        if (a.order != b.order) return a.order < b.order;
        return a.index < b.index;
    });

    ++contactDepth_;
    struct Leave {
        size_t& depth;
        ~Leave() { --depth; }
    } leave{contactDepth_};
    // By index: a nested batch may grow contactScratch_, which moves the inner lists.
    const size_t depth = contactDepth_ - 1;
    for (size_t k = 0; k < contactScratch_[depth].size(); ++k) {
        const PendingContact p = contactScratch_[depth][k];
        const ContactEvent& e = events[p.index];
        Component* c = p.receiver;
        // Earlier callbacks of the batch may have switched off or destroyed either side.
        if (c->dead_ || !takesPart(*e.receiver) || !takesPart(*e.other) || (e.self && !takesPart(*e.self))) continue;
        Collider& other = *e.other;
        switch (e.kind) {
            case Contact::TriggerEnter: guarded(*c, "onTriggerEnter", [&] { c->onTriggerEnter(other); }); break;
            case Contact::TriggerExit: guarded(*c, "onTriggerExit", [&] { c->onTriggerExit(other); }); break;
            case Contact::ContactEnter: guarded(*c, "onContactEnter", [&] { c->onContactEnter(other); }); break;
            case Contact::ContactExit: guarded(*c, "onContactExit", [&] { c->onContactExit(other); }); break;
        }
    }
}

void World::deliverContact(Object& receiver, Collider& other, Contact kind) {
    const ContactEvent event{&receiver, &other, kind};
    deliverContacts({&event, 1});
}

}  // namespace ph
