/*
 * Holds the run-time descriptions of component classes, records and enums. Registration stores a
 * description together with a function that lists its members, and the first query for a class or
 * property runs build, which collects the members, merges base entries into derived classes,
 * resolves field types and sorts the classes by name. Registration order therefore does not
 * matter, but classes must all be registered before that first query. Descriptors live on the
 * heap, so pointers to them stay good while the lists holding them grow or get sorted.
 */
#include "platform/core/reflection.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "platform/core/assert.h"
#include "platform/core/component.h"

namespace ph {

std::string demangledName(const char* mangled) {
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter. If it fails,
    // the mangled name is used instead.
    std::unique_ptr<char, void (*)(void*)> p(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string n = status == 0 && p ? p.get() : mangled;
    // Registered names carry no namespace.
    if (auto colon = n.rfind("::"); colon != std::string::npos) n = n.substr(colon + 2);
    return n;
}

const FieldInfo* TypeDesc::field(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const FieldInfo* ClassInfo::field(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const OpInfo* ClassInfo::op(std::string_view n) const {
    // Finds the entry through eventOp, then hides it if it is reserved for events; callers that
    // serve events ask eventOp directly.
    const OpInfo* o = eventOp(n);
    return o && !o->eventsOnly ? o : nullptr;
}

const OpInfo* ClassInfo::eventOp(std::string_view n) const {
    for (auto& o : ops)
        if (o.name == n) return &o;
    return nullptr;
}

bool ClassInfo::answers(std::string_view property) const {
    return std::find(properties.begin(), properties.end(), property) != properties.end();
}

bool ClassInfo::derivesFrom(const ClassInfo& other) const {
    // Starts at the class itself, so a class counts as derived from itself. The base links are set
    // by inherit, and the comparison is by address, so both must be the registry's own entries.
    for (const ClassInfo* c = this; c; c = c->base)
        if (c == &other) return true;
    return false;
}

const TypeDesc* builtinType(Kind k) {
    // Filled once, on the first call. Each kind has a single descriptor for the whole run, so its
    // address can be kept.
    static const auto table = [] {
        std::vector<std::unique_ptr<TypeDesc>> t;
        auto add = [&](Kind kind, const char* name, void (*copy)(void*, const void*)) {
            auto d = std::make_unique<TypeDesc>(kind, name);
            d->copy = copy;
            t.push_back(std::move(d));
        };
        add(Kind::Bool, "bool", &copyValue<bool>);
        add(Kind::Int, "int", &copyValue<int>);
        add(Kind::Float, "float", &copyValue<float>);
        add(Kind::String, "string", &copyValue<std::string>);
        add(Kind::Vec2, "Vec2", &copyValue<Vec2>);
        add(Kind::Vec3, "Vec3", &copyValue<Vec3>);
        add(Kind::Colour, "colour", &copyValue<Colour>);
        add(Kind::Wait, "wait", &copyValue<WaitSeconds>);
        add(Kind::LayerMask, "layer mask", &copyValue<LayerMask>);
        return t;
    }();
    for (auto& d : table)
        if (d->kind == k) return d.get();
    PH_ASSERT(false, "builtinType: not a built-in kind; use typeOf<T>()");
    return nullptr;
}

const TypeDesc* objectRefType() {
    // Allocated once and never deleted, so the pointer stays valid even during static destruction.
    // The two anchor functions let generic code read and write a reference through its liveness
    // cell without knowing the C++ type.
    static const TypeDesc* d = [] {
        auto* t = new TypeDesc(Kind::ObjectRef, "object");
        t->getAnchor = [](const void* p) { return static_cast<const ObjectRef*>(p)->anchor(); };
        t->setAnchor = [](void* p, std::shared_ptr<Anchor> a) { *static_cast<ObjectRef*>(p) = ObjectRef::fromAnchor(std::move(a)); };
        t->copy = &copyValue<ObjectRef>;
        return t;
    }();
    return d;
}

struct Registry::Pending {
    // Decides which pointer below is set: cls for a Class, type for a Record or an Enum. Neither
    // owns its target; the registry's lists do.
    enum class What { Class, Record, Enum } what;
    ClassInfo* cls = nullptr;
    TypeDesc* type = nullptr;
    MemberList members = nullptr;
    // Classes: the PH_BASE type (void: none), and whether its entries are inherited yet.
    std::type_index base = typeid(void);
    bool inherited = false;
};

Registry& Registry::get() {
    // Created on first use, so registrations that run during static initialisation find it ready
    // whatever order the source files are initialised in.
    static Registry r;
    return r;
}

// Defined here because destroying the pending_ entries needs the complete Pending type, which only
// this source file has.
Registry::~Registry() = default;

void Registry::addClass(ClassInfo info, MemberList members) {
    PH_ASSERT(!built_, "a component class registered after the registry was first used; register with PH_COMPONENT at namespace scope");
    auto c = std::make_unique<ClassInfo>(std::move(info));
    // Takes the raw pointer before the unique_ptr moves into classList_ below; the move leaves the
    // ClassInfo at the same address.
    pending_.push_back(std::make_unique<Pending>(Pending{Pending::What::Class, c.get(), nullptr, members}));
    classList_.push_back(std::move(c));
}

void Registry::addRecord(std::type_index type, std::string name, MemberList members, void (*copy)(void*, const void*)) {
    auto t = std::make_unique<TypeDesc>(Kind::Record, std::move(name));
    t->copy = copy;
    pending_.push_back(std::make_unique<Pending>(Pending{Pending::What::Record, nullptr, t.get(), members}));
    records_.emplace_back(type, std::move(t));
}

void Registry::addEnum(std::type_index type, std::string name, MemberList members, int (*get)(const void*),
                       void (*set)(void*, int), void (*copy)(void*, const void*)) {
    auto t = std::make_unique<TypeDesc>(Kind::Enum, std::move(name));
    t->getEnum = get;
    t->setEnum = set;
    t->copy = copy;
    pending_.push_back(std::make_unique<Pending>(Pending{Pending::What::Enum, nullptr, t.get(), members}));
    enums_.emplace_back(type, std::move(t));
}

namespace {
// Array element types and component names are resolved once everything is registered.
void resolve(const TypeDesc* t);

void resolveField(FieldInfo& f) {
    // Asked this late because the field's type may be a record or enum registered after the class
    // that uses it.
    if (!f.type) f.type = f.typeFn();
    resolve(f.type);
}

void resolve(const TypeDesc* ct) {
    // Descriptors are handed out as const, but names and element types can be filled in only now.
    // One descriptor may be reached from several fields; the checks on element and name make later
    // visits do nothing. An array resolves its element first, so an array of ints is named "array
    // of int".
    auto* t = const_cast<TypeDesc*>(ct);
    PH_ASSERT(t, "a field's type is neither built in nor registered: register records with PH_RECORD and enums with PH_ENUM beside them");
    if (t->kind == Kind::Array && !t->element) {
        t->element = t->elementFn();
        resolve(t->element);
        t->name = "array of " + t->element->name;
    } else if (t->kind == Kind::ComponentRef && t->name.empty()) {
        const ClassInfo* cls = Registry::get().classFor(t->componentType);
        t->name = cls ? cls->name : demangledName(t->componentType.name());
    }
}
}  // namespace

void Registry::build() {
    if (built_) return;
    // Set before the work starts: resolve calls classFor, which calls build again, and that inner
    // call must return at once instead of recursing.
    built_ = true;
    // Members first, then bases, then resolve types: a field may name a record, and a
    // class its base, registered later.
    for (auto& p : pending_) {
        std::vector<Member> members = p->members();
        for (auto& m : members) {
            if (auto* f = std::get_if<FieldInfo>(&m.item)) {
                if (p->cls) p->cls->fields.push_back(*f);
                else if (p->type->kind == Kind::Record) p->type->fields.push_back(*f);
            } else if (auto* o = std::get_if<OpInfo>(&m.item)) {
                PH_ASSERT(p->cls, "PH_OP belongs in a PH_COMPONENT block");
                p->cls->ops.push_back(*o);
            } else if (auto* e = std::get_if<std::pair<std::string, int>>(&m.item)) {
                PH_ASSERT(p->type && p->type->kind == Kind::Enum, "PH_ENUMERATOR belongs in a PH_ENUM block");
                p->type->enumerators.push_back(*e);
            } else if (auto* b = std::get_if<BaseDecl>(&m.item)) {
                PH_ASSERT(p->cls, "PH_BASE belongs in a PH_COMPONENT block");
                PH_ASSERT(p->base == typeid(void) && b->type != p->cls->type, "a PH_COMPONENT block names one base");
                p->base = b->type;
            } else if (auto* pr = std::get_if<PropertyDecl>(&m.item)) {
                PH_ASSERT(p->cls, "PH_PROPERTY belongs in a PH_COMPONENT block");
                PH_ASSERT(pr->name != "enabled", "\"enabled\" is every component's own flag; name the property otherwise");
                p->cls->properties.push_back(pr->name);
            } else if (auto* c = std::get_if<CheckDecl>(&m.item)) {
                PH_ASSERT(p->cls, "PH_CHECK belongs in a PH_COMPONENT block");
                p->cls->checks.push_back(c->check);
            }
        }
    }
    // Runs after the member loop, so each class already has its own entries and its base type, and
    // before types are resolved, so the inherited copies of fields are resolved along with the
    // rest.
    for (auto& p : pending_)
        if (p->cls) inherit(*p->cls);
    for (auto& c : classList_)
        for (auto& n : c->properties)
            if (std::find(propertyNames_.begin(), propertyNames_.end(), n) == propertyNames_.end())
                propertyNames_.push_back(n);
    std::sort(propertyNames_.begin(), propertyNames_.end());
    for (auto& p : pending_) {
        if (p->cls)
            for (auto& f : p->cls->fields) resolveField(f);
        if (p->type)
            for (auto& f : p->type->fields) resolveField(f);
    }
    // Not earlier: inherit looks up each class's base through these entries.
    pending_.clear();
    // findClass searches by halves and needs this order. It also puts equal names side by side, so
    // comparing neighbours finds every duplicate.
    std::sort(classList_.begin(), classList_.end(), [](auto& a, auto& b) { return a->name < b->name; });
    for (size_t i = 1; i < classList_.size(); ++i)
        PH_ASSERT(classList_[i - 1]->name != classList_[i]->name, "two component classes are registered under one name; rename one");
    for (auto& c : classList_) classView_.push_back(c.get());
}

// Puts the base's entries (complete by then) before the class's own.
// PH_BASE is checked to be a real base at compile time, so the chains have no loops.
void Registry::inherit(ClassInfo& c) {
    // Works from the top of the chain down. If C derives from B and B from A, a call for C first
    // completes B, which first completes A; C then copies B's entries, A's among them. The
    // inherited flag keeps a base shared by several classes from being merged twice.
    auto p = std::find_if(pending_.begin(), pending_.end(), [&](auto& q) { return q->cls == &c; });
    if (p == pending_.end() || (*p)->inherited) return;
    (*p)->inherited = true;
    if ((*p)->base == typeid(void)) return;
    ClassInfo* base = nullptr;
    for (auto& other : classList_)
        if (other->type == (*p)->base) base = other.get();
    PH_ASSERT(base, "PH_BASE(B): B is not registered; give it a PH_COMPONENT block of its own");
    inherit(*base);
    c.base = base;

    // The base is complete here, so this also catches names registered further up the chain.
    for (auto& f : c.fields)
        PH_ASSERT(!base->field(f.name), "a derived class names a field its base registers; drop it from the derived block");
    for (auto& o : c.ops)
        PH_ASSERT(!base->eventOp(o.name), "a derived class names an operation its base registers; drop it from the derived block");
    auto prepend = [](auto& own, const auto& inherited) { own.insert(own.begin(), inherited.begin(), inherited.end()); };
    prepend(c.fields, base->fields);
    prepend(c.ops, base->ops);
    prepend(c.checks, base->checks);
    // Unlike a field or an operation, a property may be named again by a derived class; it is then
    // listed once.
    for (auto& n : base->properties)
        if (!c.answers(n)) c.properties.push_back(n);
}

const std::vector<std::string>& Registry::propertyNames() {
    build();
    return propertyNames_;
}

bool Registry::isProperty(std::string_view name) {
    build();
    // The transparent std::less<> compares strings with the view directly, without building a
    // std::string.
    return std::binary_search(propertyNames_.begin(), propertyNames_.end(), name, std::less<>());
}

const ClassInfo* Registry::findClass(std::string_view name) {
    build();
    auto it = std::lower_bound(classView_.begin(), classView_.end(), name, [](const ClassInfo* c, std::string_view n) { return c->name < n; });
    // The search gives the first class not ordered before the name, which may be another one: with
    // classes A and C, a search for B lands on C. Hence the equality check.
    return it != classView_.end() && (*it)->name == name ? *it : nullptr;
}

const ClassInfo* Registry::classFor(std::type_index type) {
    build();  // a no-op while building, which asks this to name component references
    // A plain scan, which also works while build is resolving types and the list is not sorted
    // yet.
    for (auto& c : classList_)
        if (c->type == type) return c.get();
    return nullptr;
}

const std::vector<const ClassInfo*>& Registry::classes() {
    build();
    return classView_;
}

const TypeDesc* Registry::recordFor(std::type_index type) {
    // Does not trigger build. A record found before build has run has no fields yet, as build is
    // what fills them in.
    for (auto& [t, d] : records_)
        if (t == type) return d.get();
    return nullptr;
}

const TypeDesc* Registry::enumFor(std::type_index type) {
    // As with records, the enumerators are missing until build has run.
    for (auto& [t, d] : enums_)
        if (t == type) return d.get();
    return nullptr;
}

}  // namespace ph
