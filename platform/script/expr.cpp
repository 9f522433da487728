#include "platform/script/expr.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/content/scene_check.h"
#include "platform/content/asset_hooks.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"

namespace ph {

namespace {

// One row for each sub an object answers itself.
struct ObjSubName {
    const char* name;
    Expr::ObjSub sub;
};
// Serves both the parser and the list in error messages. A new sub needs a row here, the array
// size raised, and a case in objectSubValue and writeObjectSub.
constexpr std::array<ObjSubName, 8> kObjectSubs{{
    {"active", Expr::ObjSub::Active},     {"visible", Expr::ObjSub::Visible},
    {"tag", Expr::ObjSub::Tag},           {"layer", Expr::ObjSub::Layer},
    {"name", Expr::ObjSub::Name},         {"position", Expr::ObjSub::Position},
    {"local", Expr::ObjSub::Local},       {"rotation", Expr::ObjSub::Rotation},
}};
std::string objectSubList() {
    std::string s;
    for (auto& o : kObjectSubs) s += (s.empty() ? "" : " ") + std::string(o.name);
    return s;
}
// "enabled" (every component's own flag), then what registration blocks declare with
// PH_PROPERTY (Component::readProperty / writeProperty).
std::string propertySubList() {
    // Names the properties of all registered classes, since an object's components are not known
    // when this text is needed.
    std::string s = "enabled";
    for (auto& p : Registry::get().propertyNames()) s += " " + p;
    return s;
}

// `cls`, or a registered class derived from it, answers `property`: a reference of
// the base class may hold one of those.
bool mayAnswer(const ClassInfo& cls, std::string_view property) {
    // Deliberately generous: yes means only that some instance could answer. The instance that is
    // really there is asked again when the expression is read or written.
    if (cls.answers(property)) return true;
    for (const ClassInfo* c : Registry::get().classes())
        if (c->derivesFrom(cls) && c->answers(property)) return true;
    return false;
}

std::vector<std::string> fieldNames(const std::vector<FieldInfo>& fields) {
    std::vector<std::string> out;
    for (auto& f : fields) out.push_back(f.name);
    return out;
}

std::string joined(const std::vector<std::string>& names) {
    std::string s;
    for (auto& n : names) s += (s.empty() ? "" : ", ") + n;
    return s.empty() ? "none" : s;
}

// As a Vec3 field reads: the same form whether it came from a field or a transform.
JsonValue vec3Value(Vec3 v) { return readValue(*builtinType(Kind::Vec3), &v); }

// Active is the object's own flag, visible takes its parents into account: a child switched on
// under a parent that is off reads active true and visible false.
JsonValue objectSubValue(const Object& o, Expr::ObjSub s) {
    switch (s) {
        case Expr::ObjSub::Active: return JsonValue::boolean(o.activeSelf());
        case Expr::ObjSub::Visible: return JsonValue::boolean(o.activeInHierarchy());
        case Expr::ObjSub::Tag: return JsonValue::string(o.tag());
        case Expr::ObjSub::Layer: return JsonValue::integer(o.layer());
        case Expr::ObjSub::Name: return JsonValue::string(o.name());
        case Expr::ObjSub::Position: return vec3Value(o.position());
        case Expr::ObjSub::Local: return vec3Value(o.localPosition());
        case Expr::ObjSub::Rotation: return vec3Value(o.eulerAngles());
        case Expr::ObjSub::None: break;
    }
    return JsonValue::null();
}

// Each case checks the value before it calls a setter, so on false the object is as it was and
// error says why.
bool writeObjectSub(Object& o, Expr::ObjSub s, const JsonValue& v, std::string& error) {
    // Writes the message only on failure and hands the test's result back, so a case can check and
    // return in one line.
    auto need = [&](bool ok, const char* what) {
        if (!ok) error = std::string("expected ") + what + ", got " + v.dump();
        return ok;
    };
    auto vec3 = [&](Vec3& out) {
        // An empty context is enough: a vector is numbers only and has no reference to look up.
        ValueContext none;
        return writeValue(*builtinType(Kind::Vec3), &out, v, none, error);
    };
    // Vectors are read into this local first. A value that turns out to be malformed halfway never
    // reaches the object.
    Vec3 p;
    switch (s) {
        case Expr::ObjSub::Active:
            if (!need(v.isBool(), "true or false")) return false;
            o.setActive(v.asBool());
            return true;
        case Expr::ObjSub::Visible:
            error = "visible (active in the hierarchy) cannot be set; set active";
            return false;
        case Expr::ObjSub::Tag:
            // As a scene file takes them: a tag is never empty.
            if (!need(v.isString() && !v.asString().empty(), "a non-empty tag string")) return false;
            o.setTag(v.asString());
            return true;
        case Expr::ObjSub::Layer: {
            int layer = 0;
            // Resolved against the layers of the world the object lives in, which is why the layer
            // cannot be checked when the script is parsed.
            if (!layerOf(o.world().layers(), v, layer, error)) return false;
            o.setLayer(layer);
            return true;
        }
        case Expr::ObjSub::Name:
            // As a scene file takes them: paths split at '/' and '#', so a name holds neither.
            if (!need(v.isString() && !v.asString().empty() &&
                          v.asString().find_first_of("/#") == std::string::npos,
                      "a non-empty name without '/' or '#'"))
                return false;
            o.setName(v.asString());
            return true;
        case Expr::ObjSub::Position:
            if (!vec3(p)) return false;
            o.setPosition(p);
            return true;
        case Expr::ObjSub::Local:
            if (!vec3(p)) return false;
            o.setLocalPosition(p);
            return true;
        case Expr::ObjSub::Rotation:
            if (!vec3(p)) return false;
            o.setEulerAngles(p);
            return true;
        case Expr::ObjSub::None: break;
    }
    error = "nothing to set";
    return false;
}

// Stands for the whole object when a script asks it for "enabled". Destroyed components can still
// be in the object's list, so they have to be skipped.
Component* firstLiveComponent(const Object& o) {
    for (int i = 0; i < o.componentCount(); ++i)
        if (!o.component(i)->destroyed()) return o.component(i);
    return nullptr;
}

// With several matching components on one object, the first in the object's own order is taken.
Component* instanceOn(const Object& o, const ClassInfo& cls) {
    for (int i = 0; i < o.componentCount(); ++i) {
        Component* c = o.component(i);
        if (!c->destroyed() && cls.isInstance(c)) return c;
    }
    return nullptr;
}

// The shape a sub chain walks through when checked before any run.
struct Shape {
    // Type goes with `type` and Component with `cls`; Object and Value use neither. Value ends a
    // chain, as nothing can be asked of it.
    enum class Kind { Type, Object, Component, Value } kind;
    const TypeDesc* type = nullptr;
    const ClassInfo* cls = nullptr;  // Component: null when the class is not registered
};

// Walks the chain through types alone, without a world, and stops at the first sub that cannot
// apply. `at` grows with each accepted sub, from "Door" to "Door.items" to "Door.items.0", so a
// message names the exact place. List lengths and empty references are not known yet and are left
// to the run.
bool checkSubs(Shape shape, const std::vector<Expr::Sub>& subs, std::string at, std::string& error) {
    for (const Expr::Sub& s : subs) {
        // A reference is followed only when another sub comes after it, so an expression may also
        // end on the reference itself. One turn makes it an Object or a Component, and the next
        // leaves the loop.
        for (;;) {
            if (shape.kind == Shape::Kind::Type && shape.type->kind == Kind::ObjectRef) {
                shape = {Shape::Kind::Object};
                continue;
            }
            if (shape.kind == Shape::Kind::Type && shape.type->kind == Kind::ComponentRef) {
                // May give a null class, when the referenced type is not registered; the Component
                // case below allows for that.
                shape = {Shape::Kind::Component, nullptr, Registry::get().classFor(shape.type->componentType)};
                continue;
            }
            break;
        }
        switch (shape.kind) {
            case Shape::Kind::Type: {
                const TypeDesc& t = *shape.type;
                if (t.kind == Kind::Array) {
                    // The index is below zero when the name was not made up of digits only.
                    if (s.index < 0) {
                        error = at + " is a list (" + t.name + "): index it with a number, as " + at + ".0";
                        return false;
                    }
                    shape = {Shape::Kind::Type, t.element};
                } else if (t.kind == Kind::Record) {
                    const FieldInfo* f = t.field(s.name);
                    // Static fields are refused because step works out a record field's address
                    // from the record itself, which only suits a field stored in it.
                    if (!f || f->isStatic) {
                        error = at + " is a " + t.name + " with no field \"" + s.name + "\" (fields: " +
                                joined(fieldNames(t.fields)) + ")" + didYouMean(s.name, fieldNames(t.fields));
                        return false;
                    }
                    shape = {Shape::Kind::Type, f->type};
                } else if (t.kind == Kind::AssetRef && findAssetProperty(t.assetKind, s.name)) {
                    shape = {Shape::Kind::Value};
                } else {
                    error = at + " is a " + t.name + " and has no sub \"" + s.name + "\"";
                    if (t.kind == Kind::AssetRef) {
                        std::vector<std::string> subs = assetPropertyNames(t.assetKind);
                        error += subs.empty() ? " (an asset reads as its name)" : " (subs: " + joined(subs) + ")" + didYouMean(s.name, subs);
                    }
                    return false;
                }
                break;
            }
            case Shape::Kind::Object:
                // Any registered property name passes on an object, whatever components it may
                // have. If none of them answers in the run, the read gives none.
                if (s.obj == Expr::ObjSub::None && !s.property) {
                    error = at + " is an object; \"" + s.name + "\" is none of its subs (object: " + objectSubList() +
                            "; asked of its components: " + propertySubList() + ")";
                    return false;
                }
                shape = {Shape::Kind::Value};
                break;
            case Shape::Kind::Component:
                if (shape.cls) {
                    // Fields go first, so a class's own field called "position" hides the object's
                    // position. step and write keep the same order.
                    if (const FieldInfo* f = shape.cls->field(s.name)) {
                        shape = {Shape::Kind::Type, f->type};
                        break;
                    }
                }
                // Reached when no field has the name. For a class that is not registered any known
                // property passes, as there is nothing to check it against; for a registered one
                // it, or a class derived from it, must answer.
                if (s.obj != Expr::ObjSub::None || s.name == "enabled" ||
                    (s.property && (!shape.cls || mayAnswer(*shape.cls, s.name)))) {
                    shape = {Shape::Kind::Value};
                    break;
                }
                if (!shape.cls) {
                    error = at + " refers to a class that is not registered; only object and property subs apply (" +
                            objectSubList() + " " + propertySubList() + ")";
                    return false;
                }
                {
                    // Fields and properties together are the candidates for the spelling hint.
                    std::vector<std::string> names = fieldNames(shape.cls->fields);
                    names.insert(names.end(), shape.cls->properties.begin(), shape.cls->properties.end());
                    error = shape.cls->name + " has no field \"" + s.name + "\" (fields: " +
                            joined(fieldNames(shape.cls->fields)) + ")";
                    // Two different mistakes: a property that exists but belongs to other classes,
                    // or a name that is no property at all. For the second, the properties this
                    // class does have are listed.
                    if (s.property) error += " and does not answer the property \"" + s.name + "\"";
                    else if (!shape.cls->properties.empty()) error += " nor property (" + joined(shape.cls->properties) + ")";
                    error += didYouMean(s.name, names);
                }
                return false;
            case Shape::Kind::Value:
                error = at + " is a plain value and takes no sub \"" + s.name + "\"";
                return false;
        }
        at += "." + s.name;
    }
    return true;
}

// Splits at dots and looks each name up once, so the run compares no text for object subs. It does
// not judge whether a sub fits; checkSubs does that. Empty input gives no subs and succeeds, so
// callers that need one test for it themselves.
bool parseSubs(std::string_view rest, std::vector<Expr::Sub>& out, std::string_view text, std::string& error) {
    while (!rest.empty()) {
        size_t dot = rest.find('.');
        std::string_view seg = rest.substr(0, dot);
        if (seg.empty()) {
            error = "\"" + std::string(text) + "\": an empty name between dots";
            return false;
        }
        Expr::Sub s;
        // A sub keeps all the meanings its name could have: an index, an object sub, a property,
        // and always the plain name. What it meets in the chain decides which one counts.
        s.name = std::string(seg);
        if (std::all_of(seg.begin(), seg.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            // Nine digits go up to 999999999, which fits a 32-bit int; ten could overflow and make
            // stoi throw.
            if (seg.size() > 9) {
                error = "\"" + std::string(text) + "\": index " + s.name + " is too large";
                return false;
            }
            s.index = std::stoi(s.name);
        }
        for (auto& o : kObjectSubs)
            if (seg == o.name) s.obj = o.sub;
        s.property = seg == "enabled" || Registry::get().isProperty(seg);
        out.push_back(std::move(s));
        if (dot == std::string_view::npos) break;
        rest.remove_prefix(dot + 1);
        // Needed because the loop would otherwise end here quietly and take "position." for
        // "position".
        if (rest.empty()) {
            error = "\"" + std::string(text) + "\" ends with a dot";
            return false;
        }
    }
    return true;
}

}  // namespace

// --- objects by tag and path ------------------------------------------------------

namespace {
// The first object `matches` names that is active in the hierarchy, else the first
// inactive one, depth first.
template <class Match>
Object* preferActive(const World& world, Match matches) {
    Object* active = nullptr;
    Object* any = nullptr;
    world.forEachObject([&](Object& o) {
        if (!matches(o)) return false;
        if (o.activeInHierarchy()) active = &o;
        else if (!any) any = &o;
        // The walk ends at the first active match. An inactive one does not end it, since an
        // active match may still follow; `any` is the answer only if none does.
        return active != nullptr;
    });
    return active ? active : any;
}
}  // namespace

// Several objects can share a path, and an active one wins over an inactive one that comes
// earlier.
Object* findObjectByPath(const World& world, std::string_view path) {
    return preferActive(world, [&](const Object& o) { return o.matchesPath(path); });
}

Object* findObjectByTag(const World& world, std::string_view tag) {
    return preferActive(world, [&](const Object& o) { return o.tag() == tag; });
}

bool resolveRefText(const World& world, std::string_view text, RefTarget& out, std::string& error) {
    // Cleared first, so nothing is left from an earlier use. On failure the object may already be
    // filled in, when only the class was not found, so a caller must go by the result and not by
    // `out`.
    out = {};
    std::string_view body;
    bool byTag = false;
    if (text.starts_with("tag:")) {
        byTag = true;
        body = text.substr(4);
    } else if (text.starts_with("path:")) {
        body = text.substr(5);
    } else {
        error = "a reference is written \"tag:NAME\" or \"path:A/B\" (optionally + \"#Class\"), got \"" +
                std::string(text) + "\"";
        return false;
    }
    std::string_view className;
    // Splits at the last '#': "path:House/Door#Lever" gives the object "House/Door" and the class
    // "Lever".
    if (size_t hash = body.rfind('#'); hash != std::string_view::npos) {
        className = body.substr(hash + 1);
        body = body.substr(0, hash);
    }
    if (body.empty()) {
        error = "\"" + std::string(text) + "\" names no object";
        return false;
    }
    out.object = byTag ? findObjectByTag(world, body) : findObjectByPath(world, body);
    if (!out.object) {
        error = byTag ? "no object with tag \"" + std::string(body) + "\"" : "no object at path \"" + std::string(body) + "\"";
        return false;
    }
    // The class is an extra demand on the object already chosen. If that object lacks the
    // component, no other object with the same tag or path is tried.
    if (!className.empty()) {
        const ClassInfo* cls = Registry::get().findClass(className);
        if (!cls) {
            error = "no component class \"" + std::string(className) + "\"";
            return false;
        }
        out.component = instanceOn(*out.object, *cls);
        if (!out.component) {
            error = out.object->path() + " has no " + cls->name;
            return false;
        }
    }
    return true;
}

// --- parsing -----------------------------------------------------------------------

struct Expr::Place {
    // Where a walk has got to in the live world; `kind` says which members count. Class is the
    // start of a static field, before any instance. `addr` points into a live object or a static,
    // so a Place is used at once within a read or write and not kept.
    enum class Kind { None, Class, Field, Object, Component, Value } kind = Kind::None;
    const TypeDesc* type = nullptr;
    void* addr = nullptr;
    Object* object = nullptr;
    Component* component = nullptr;
    JsonValue value;
};

// Tries the roots in a fixed order: tag and path, then time, scene and engine, then store, then
// published values, and component classes last. The earlier ones are reserved, so a class called
// "time" could not be reached. Without a world, published values are not known and such a name is
// looked up as a class.
bool Expr::parse(std::string_view text, Expr& out, std::string& error, const World* world) {
    out = Expr();
    out.text_ = std::string(text);
    if (text.empty()) {
        error = "an empty expression";
        return false;
    }

    if (text.starts_with("tag:") || text.starts_with("path:")) {
        bool tag = text.starts_with("tag:");
        std::string_view body = text.substr(tag ? 4 : 5);
        // The first dot ends the name, so "tag:Door.position" looks for the tag "Door" and leaves
        // "position" as a sub.
        size_t dot = body.find('.');
        out.root_ = tag ? Root::Tag : Root::Path;
        out.name_ = std::string(body.substr(0, dot));
        if (out.name_.empty()) {
            error = "\"" + out.text_ + "\" names no object";
            return false;
        }
        // Without a dot the expression is the object itself, which reads as its active flag.
        if (dot != std::string_view::npos && !parseSubs(body.substr(dot + 1), out.subs_, text, error)) return false;
        // Catches "tag:Door.", where nothing follows the dot and parseSubs therefore succeeds with
        // no subs.
        if (dot != std::string_view::npos && out.subs_.empty()) {
            error = "\"" + out.text_ + "\" ends with a dot";
            return false;
        }
        return checkSubs({Shape::Kind::Object}, out.subs_, std::string(text.substr(0, text.find('.'))), error);
    }

    size_t dot = text.find('.');
    std::string_view head = text.substr(0, dot);
    // Empty both for "Door" and for "Door."; the later messages look at `dot` to tell the two
    // apart.
    std::string_view rest = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
    struct Fixed {
        const char* text;
        Root root;
    };
    static constexpr Fixed kFixed[] = {
        {"time.scale", Root::TimeScale},         {"time.game", Root::TimeGame},
        {"time.real", Root::TimeReal},           {"time.frame", Root::TimeFrame},
        {"time.fps", Root::TimeFps},             {"scene.name", Root::SceneName},
        {"scene.index", Root::SceneIndex},       {"engine.objects", Root::EngineObjects},
        {"engine.routines", Root::EngineRoutines}, {"engine.delayed", Root::EngineDelayed},
    };
    if (head == "time" || head == "scene" || head == "engine") {
        // The whole text must match, so these values take no subs: "time.scale.x" is an error.
        for (auto& f : kFixed)
            if (text == f.text) {
                out.root_ = f.root;
                return true;
            }
        // Only values under the same head are offered, so a slip after "scene." lists the scene
        // values and not the time ones.
        std::vector<std::string> names;
        std::string list;
        for (auto& f : kFixed)
            if (std::string_view(f.text).starts_with(head)) {
                names.push_back(f.text);
                list += (list.empty() ? "" : ", ") + std::string(f.text);
            }
        error = "no value \"" + out.text_ + "\" (" + list + ")" + didYouMean(text, names);
        return false;
    }
    if (head == "store") {
        if (rest.empty()) {
            error = "\"" + out.text_ + "\": name a key, as store.Level";
            return false;
        }
        out.root_ = Root::Store;
        // A key with dots stays in one piece: "store.Level.2" means the key "Level.2", not a sub
        // of "Level".
        out.name_ = std::string(rest);  // keys are taken whole, dots and all
        return true;
    }
    // A value a service publishes, named whole ("physics.bodies"); it goes before a
    // class of the same name.
    const NamedValues* named = world ? &world->namedValues() : nullptr;
    if (named && named->has(text)) {
        out.root_ = Root::Named;
        out.name_ = out.text_;
        return true;
    }

    // Type or Type@path
    std::string_view className = head;
    // For "Door@House/Front.open" the head is "Door@House/Front", which gives the class "Door" and
    // the path "House/Front". The head ended at the first dot, so a path here cannot contain one.
    if (size_t at = head.find('@'); at != std::string_view::npos) {
        className = head.substr(0, at);
        out.hasPath_ = true;
        out.name_ = std::string(head.substr(at + 1));
        if (out.name_.empty()) {
            error = "\"" + out.text_ + "\": name the object after '@', as " + std::string(className) + "@Path/To/Object.field";
            return false;
        }
    }
    out.root_ = Root::Component;
    out.cls_ = Registry::get().findClass(className);
    if (!out.cls_) {
        // The head is no class, but values are published under it, so the mistake is most likely
        // in the part after the dot and those values are listed.
        if (named && !out.hasPath_ && named->hasPrefix(head)) {
            std::vector<std::string> names = named->names(head);
            error = "no value \"" + out.text_ + "\" (" + nameList(names) + ")" + didYouMean(text, names);
            return false;
        }
        // Nothing matched the head at all. Class names and the first parts of published names are
        // both offered, since either could have been meant.
        std::vector<std::string> names, prefixes;
        for (auto* c : Registry::get().classes()) names.push_back(c->name);
        if (named)
            for (auto& n : named->names()) {
                // "physics.bodies" gives "physics". Many values can share a first part, so each is
                // added only once.
                std::string prefix = n.substr(0, n.find('.'));
                if (std::find(prefixes.begin(), prefixes.end(), prefix) == prefixes.end()) prefixes.push_back(prefix);
            }
        names.insert(names.end(), prefixes.begin(), prefixes.end());
        error = "no component class \"" + std::string(className) + "\"" + didYouMean(className, names);
        if (!prefixes.empty()) error += "; published values go under " + nameList(prefixes);
        return false;
    }
    if (dot != std::string_view::npos && rest.empty()) {
        error = "\"" + out.text_ + "\" ends with a dot";
        return false;
    }
    // A component has to be followed by a field or other sub, unlike a tag or path, which may
    // stand alone.
    if (rest.empty()) {
        error = "\"" + out.text_ + "\": name a field, as " + out.cls_->name + ".field or " + out.cls_->name + ".enabled";
        return false;
    }
    if (!parseSubs(rest, out.subs_, text, error)) return false;
    // The class named in the text is what gets checked. The run finds an instance of it and asks
    // that instance's own class.
    return checkSubs({Shape::Kind::Component, nullptr, out.cls_}, out.subs_, std::string(head), error);
}

// --- reading -----------------------------------------------------------------------

Lookup findOneComponent(const World& world, const ClassInfo& cls, std::string_view atPath, Component*& out,
                        std::string* error) {
    // Null unless the result is Found. `error` may be null when the caller wants no message.
    out = nullptr;
    // With a path, only the one object findObjectByPath picks is looked at, and its first matching
    // component is taken. Several is therefore an answer only without a path.
    if (!atPath.empty()) {
        Object* o = findObjectByPath(world, atPath);
        out = o ? instanceOn(*o, cls) : nullptr;
        if (out) return Lookup::Found;
        if (error) *error = o ? o->path() + " has no " + cls.name : "no object at path \"" + std::string(atPath) + "\"";
        return Lookup::None;
    }
    int count = 0;
    // Counts through the whole world, including two matches on one object. Disabled components
    // count as well; only destroyed ones are left out.
    world.forEachObject([&](Object& o) {
        for (int i = 0; i < o.componentCount(); ++i) {
            Component* c = o.component(i);
            if (!c->destroyed() && cls.isInstance(c)) {
                if (!out || c->creationOrder() < out->creationOrder()) out = c;
                ++count;
            }
        }
    });
    if (count == 1) return Lookup::Found;
    if (count == 0) {
        if (error) *error = "no " + cls.name + " in the loaded scene or the kept objects";
        return Lookup::None;
    }
    // Having several is no licence to pick one, so the candidate found by the walk is dropped.
    out = nullptr;
    // The second walk is only for the message, so it is saved when none was asked for.
    if (!error) return Lookup::Several;
    std::string where;
    int listed = 0;
    world.forEachObject([&](Object& o) {
        // At most four objects are named, each once, however many components of the class it has.
        if (listed < 4 && instanceOn(o, cls)) where += (listed++ ? ", " : "") + o.path();
    });
    if (count > listed) where += ", ...";
    *error = std::to_string(count) + " " + cls.name + " components (on " + where + "); pick one with " + cls.name + "@PATH";
    return Lookup::Several;
}

namespace {

using Place = Expr::Place;

// Follows an object or component reference held in a field.
void derefField(Place& p) {
    // Called before a further sub is applied, so a reference behaves like the thing it points to.
    // Places that are not references are left as they are.
    if (p.kind != Place::Kind::Field) return;
    if (p.type->kind != Kind::ObjectRef && p.type->kind != Kind::ComponentRef) return;
    auto a = p.type->getAnchor(p.addr);
    void* target = a ? a->target : nullptr;
    bool isObject = p.type->kind == Kind::ObjectRef;
    // Clears the old type and address, which is why the target and its kind were copied out first.
    p = {};
    // An empty reference leaves the place as None; a read then ends in null and a write in
    // "nothing to set".
    if (!target) return;  // none
    if (isObject) {
        p.kind = Place::Kind::Object;
        p.object = static_cast<Object*>(target);
    } else {
        p.kind = Place::Kind::Component;
        p.component = static_cast<Component*>(target);
    }
}

// Also used while `p` is the starting point of the new address, so type and address must be worked
// out by the caller before the call, as they are when passed as arguments.
void setField(Place& p, const TypeDesc* type, void* addr) {
    p.kind = Place::Kind::Field;
    p.type = type;
    p.addr = addr;
    p.object = nullptr;
    p.component = nullptr;
}

// Sets only the kind and the value; other members may still hold what they had before, so a reader
// must go by the kind.
void setValue(Place& p, JsonValue v) {
    p.kind = Place::Kind::Value;
    p.value = std::move(v);
}

// Moves `p` on by one sub. True does not mean that something was found: the place may have become
// None. False means that the sub does not apply to what is there.
bool step(const World& world, Place& p, const Expr::Sub& s, const ClassInfo* rootClass, std::string& error) {
    derefField(p);
    switch (p.kind) {
        // Once a chain meets nothing, its remaining subs are passed over, so "tag:Door.position"
        // reads null while there is no Door.
        case Place::Kind::None: return true;  // none stays none
        case Place::Kind::Class: {
            // resolve starts with Class only after finding a static field of this name in the same
            // class, so `f` is not null here. A static has no instance, hence the null address.
            const FieldInfo* f = rootClass->field(s.name);
            setField(p, f->type, f->addr(nullptr));
            return true;
        }
        case Place::Kind::Field: {
            const TypeDesc& t = *p.type;
            if (t.kind == Kind::Array && s.index >= 0) {
                // In a list of three items, 0 to 2 give an item and 3 gives none. Lists can shrink
                // while a script watches them, so this is no error for a read; a write does refuse
                // it.
                if (size_t(s.index) >= t.arraySize(p.addr)) p = {};  // past the end reads none
                else setField(p, t.element, t.arrayAt(p.addr, size_t(s.index)));
                return true;
            }
            if (t.kind == Kind::Record)
                if (const FieldInfo* f = t.field(s.name)) {
                    setField(p, f->type, f->addr(p.addr));
                    return true;
                }
            if (t.kind == Kind::AssetRef)
                if (const AssetProperty* ap = findAssetProperty(t.assetKind, s.name)) {
                    const Asset* a = t.getAsset(p.addr);
                    // The property is computed from the asset at this moment and kept as a plain
                    // value, not as a place that could be written.
                    if (a) setValue(p, ap->read(world, *a));
                    else p = {};  // no asset: none
                    return true;
                }
            error = "\"" + s.name + "\" does not apply to a " + t.name;
            return false;
        }
        case Place::Kind::Object: {
            Object& o = *p.object;
            if (s.obj != Expr::ObjSub::None) {
                setValue(p, objectSubValue(o, s.obj));
                return true;
            }
            // An object has no enabled flag of its own, so its first live component answers.
            // Without one the result is none.
            if (s.name == "enabled") {
                Component* c = firstLiveComponent(o);
                if (c) setValue(p, JsonValue::boolean(c->enabled()));
                else p = {};
                return true;
            }
            // Asks the components in order. One that declares the property may still decline to
            // answer, and then the next is tried.
            if (s.property) {
                JsonValue v;
                for (int i = 0; i < o.componentCount(); ++i) {
                    Component* c = o.component(i);
                    if (!c->destroyed() && c->classInfo().answers(s.name) && c->readProperty(s.name, v)) {
                        setValue(p, std::move(v));
                        return true;
                    }
                }
                p = {};
                return true;
            }
            error = "an object has no sub \"" + s.name + "\"";
            return false;
        }
        case Place::Kind::Component: {
            Component& c = *p.component;
            // Uses the class of the instance itself, so a field that a derived class adds can be
            // found through a reference to its base.
            if (const FieldInfo* f = c.classInfo().field(s.name)) {
                setField(p, f->type, f->isStatic ? f->addr(nullptr) : f->addr(static_cast<void*>(&c)));
                return true;
            }
            if (s.name == "enabled") {
                setValue(p, JsonValue::boolean(c.enabled()));
                return true;
            }
            // A component passes object subs on to the object it sits on: "Door.position" is the
            // position of the object with the Door.
            if (s.obj != Expr::ObjSub::None) {
                setValue(p, objectSubValue(c.object(), s.obj));
                return true;
            }
            if (s.property) {
                JsonValue v;
                // Declaring the property is not enough: if the component has no answer just now,
                // the result is none and not an error.
                if (c.classInfo().answers(s.name) && c.readProperty(s.name, v)) setValue(p, std::move(v));
                else p = {};
                return true;
            }
            error = c.className() + " has no field \"" + s.name + "\"";
            return false;
        }
        case Place::Kind::Value:
            error = "a plain value takes no sub \"" + s.name + "\"";
            return false;
    }
    return false;
}

}  // namespace

// Finds the root and applies the first `subCount` subs. read asks for all of them, write for all
// but the last, because it needs the holder of the thing to be changed.
bool Expr::resolve(const World& world, size_t subCount, Place& out, std::string& error, Missing missing) const {
    out = {};
    const TimeState& t = world.time();
    switch (root_) {
        case Root::Component: {
            // A static field belongs to the class, so it can be used while no instance exists. No
            // instance or path is looked up in that case.
            const FieldInfo* first = subs_.empty() ? nullptr : cls_->field(subs_[0].name);
            if (first && first->isStatic) {
                out.kind = Place::Kind::Class;  // no instance needed
                break;
            }
            // An empty path means the one instance in the world. It cannot be mistaken for a path
            // that was written, as parse refuses nothing after '@'.
            std::string_view at = hasPath_ ? std::string_view(name_) : std::string_view();
            // With Missing::None no message is asked for, so a wait that finds no instance yet
            // does not leave an error text behind.
            Lookup found = findOneComponent(world, *cls_, at, out.component, missing == Missing::Error ? &error : nullptr);
            if (found == Lookup::Found) out.kind = Place::Kind::Component;
            else if (found == Lookup::Several && missing == Missing::None)
                findOneComponent(world, *cls_, at, out.component, &error);  // again, for the message
            // Several instances fail in both modes, since waiting would not tell which was meant.
            // No instance fails only under Missing::Error; otherwise the place stays None.
            if (found == Lookup::Several || (found == Lookup::None && missing == Missing::Error)) return false;
            break;
        }
        case Root::Tag:
        case Root::Path:
            out.object = root_ == Root::Tag ? findObjectByTag(world, name_) : findObjectByPath(world, name_);
            // A tag or path that matches nothing is None whatever `missing` says; that setting
            // concerns component roots only.
            out.kind = out.object ? Place::Kind::Object : Place::Kind::None;
            break;
        case Root::Store: setValue(out, JsonValue::integer(world.getInt(name_))); break;
        case Root::TimeScale: setValue(out, JsonValue::number(t.scale, JsonValue::Precision::Float)); break;
        case Root::TimeGame: setValue(out, JsonValue::number(t.game)); break;
        case Root::TimeReal: setValue(out, JsonValue::number(t.unscaled)); break;
        case Root::TimeFrame: setValue(out, JsonValue::integer(int64_t(t.frame))); break;
        case Root::TimeFps: setValue(out, JsonValue::integer(t.targetFps)); break;
        case Root::SceneName:
            // With no active scene the place stays None and reads as null, for the name and the
            // index alike.
            if (Scene* s = world.activeScene()) setValue(out, JsonValue::string(s->name()));
            break;
        case Root::SceneIndex:
            if (Scene* s = world.activeScene()) setValue(out, JsonValue::integer(s->buildIndex()));
            break;
        case Root::Named: {
            JsonValue v;
            // If the published value cannot be read at this moment, the place likewise stays None.
            if (world.namedValues().read(name_, v)) setValue(out, std::move(v));
            break;
        }
        case Root::EngineObjects: setValue(out, JsonValue::integer(int64_t(world.objectCount()))); break;
        case Root::EngineRoutines: setValue(out, JsonValue::integer(int64_t(world.routineCount()))); break;
        case Root::EngineDelayed: setValue(out, JsonValue::integer(int64_t(world.delayedCount()))); break;
    }
    // Does nothing for store, time, scene, engine and published roots: parse returns for those
    // before it reads any subs.
    for (size_t i = 0; i < subCount; ++i)
        if (!step(world, out, subs_[i], cls_, error)) return false;
    return true;
}

bool Expr::read(const World& world, JsonValue& out, std::string& error, Missing missing) const {
    Place p;
    // All subs are applied, so what `p` holds now is the thing itself. A reference at the very end
    // is not followed; it is read as a field.
    if (!resolve(world, subs_.size(), p, error, missing)) return false;
    switch (p.kind) {
        case Place::Kind::None:
        // Null stands for nothing there. The read still succeeds, so callers tell "none" from a
        // failure by the result.
        case Place::Kind::Class: out = JsonValue::null(); break;
        case Place::Kind::Field: out = readValue(*p.type, p.addr); break;
        // An object as a whole reads as its own active flag, not its visibility, so one that is on
        // under an inactive parent still reads true.
        case Place::Kind::Object: out = JsonValue::boolean(p.object->activeSelf()); break;
        case Place::Kind::Component: out = p.component->scriptValue(); break;
        case Place::Kind::Value: out = std::move(p.value); break;
    }
    return true;
}

// --- writing -----------------------------------------------------------------------

namespace {
// Tells the component that owns a field written directly, so it can bring what it
// derives from its fields up to date.
bool written(Component* owner, bool ok) {
    // Runs after the value is in place, so the component sees the new one, and not after a failed
    // write. A static field has no owner to tell.
    if (ok && owner && !owner->destroyed()) owner->onFieldsWritten();
    return ok;
}
}  // namespace

// The store and the time scale are set through the world and finish at once. For the rest, the
// place holding the last sub is found first and that sub is then set on it. Each failure leaves a
// message in `error`.
bool Expr::write(World& world, const JsonValue& value, const ValueContext& ctx, std::string& error) const {
    switch (root_) {
        case Root::Store:
            if (!value.isInt()) {
                error = "the store keeps whole numbers (32-bit); got " + value.dump();
                return false;
            }
            world.setInt(name_, int(value.asNumber()));
            return true;
        case Root::TimeScale:
            // Written as !(x >= 0) so that a value that is not a number is refused too. The float
            // test catches numbers such as 1e39, which are finite only as a double.
            if (!value.isNumber() || !(value.asNumber() >= 0) || !std::isfinite(float(value.asNumber()))) {
                error = "time.scale takes a finite number >= 0; got " + value.dump();
                return false;
            }
            world.setTimeScale(float(value.asNumber()));
            return true;
        case Root::Component:
        case Root::Tag:
        case Root::Path: break;
        // Game and real time, frame, fps, scene, engine counts and published values all end here.
        default:
            error = text_ + " is read-only";
            return false;
    }
    // "tag:Door" names an object, which cannot be replaced; something on it has to be named.
    if (subs_.empty()) {
        error = "name what to set, as " + text_ + ".active";
        return false;
    }
    Place p;
    // Stops one sub short: for "Door.items.2" this finds the list, and the 2 is dealt with below.
    // A component that is missing is an error here, so a set cannot pass without effect.
    if (!resolve(world, subs_.size() - 1, p, error, Missing::Error)) return false;
    const Sub& s = subs_.back();
    // The place may be a reference, as in "Door.target.active". It has to be followed first, so
    // that the last sub is set on the object it points to.
    derefField(p);
    switch (p.kind) {
        case Place::Kind::None:
            // Cuts the last sub and its dot from the text: "tag:Door.active" is 15 characters,
            // less 6 for "active" and 1 for the dot leaves "tag:Door".
            error = "nothing to set: " + text_.substr(0, text_.size() - s.name.size() - 1) + " is none";
            return false;
        case Place::Kind::Class: {
            const FieldInfo* f = cls_->field(s.name);
            return writeValue(*f->type, f->addr(nullptr), value, ctx, error);
        }
        case Place::Kind::Field: {
            const TypeDesc& t = *p.type;
            if (t.kind == Kind::Array && s.index >= 0) {
                size_t n = t.arraySize(p.addr);
                // A write replaces items and does not add any: with three items, index 3 is
                // refused.
                if (size_t(s.index) >= n) {
                    error = "index " + s.name + " is past the end (" + std::to_string(n) + " items)";
                    return false;
                }
                return written(p.component, writeValue(*t.element, t.arrayAt(p.addr, size_t(s.index)), value, ctx, error));
            }
            if (t.kind == Kind::Record)
                if (const FieldInfo* f = t.field(s.name))
                    return written(p.component, writeValue(*f->type, f->addr(p.addr), value, ctx, error));
            // An asset's properties arrive here as well: they can be read but not set.
            error = "\"" + s.name + "\" does not apply to a " + t.name;
            return false;
        }
        case Place::Kind::Object: {
            Object& o = *p.object;
            if (s.obj != Expr::ObjSub::None) return writeObjectSub(o, s.obj, value, error);
            if (s.name == "enabled") {
                // The same component that a read of "enabled" asks, so a value set here is the one
                // read back.
                Component* c = firstLiveComponent(o);
                if (!c || !value.isBool()) {
                    error = c ? "expected true or false, got " + value.dump() : o.path() + " has no component";
                    return false;
                }
                c->setEnabled(value.asBool());
                return true;
            }
            // The first component to accept the value ends the search. One that declares the
            // property but refuses this value does not stop a later one from taking it.
            for (int i = 0; i < o.componentCount(); ++i) {
                Component* c = o.component(i);
                if (!c->destroyed() && c->classInfo().answers(s.name) && c->writeProperty(s.name, value)) return true;
            }
            error = "no component on " + o.path() + " takes \"" + s.name + "\" = " + value.dump();
            return false;
        }
        case Place::Kind::Component: {
            Component& c = *p.component;
            // Fields come before the other meanings, as in step, so reading and writing the same
            // text reach the same thing.
            if (const FieldInfo* f = c.classInfo().field(s.name))
                return written(f->isStatic ? nullptr : &c,
                               writeValue(*f->type, f->isStatic ? f->addr(nullptr) : f->addr(static_cast<void*>(&c)), value, ctx, error));
            if (s.name == "enabled") {
                if (!value.isBool()) {
                    error = "expected true or false, got " + value.dump();
                    return false;
                }
                c.setEnabled(value.asBool());
                return true;
            }
            // Moves, renames or switches the object the component is on, and so affects everything
            // else on that object too.
            if (s.obj != Expr::ObjSub::None) return writeObjectSub(c.object(), s.obj, value, error);
            // A property the class does not declare and a value it turns down end in the same
            // message, which is why that message quotes the value.
            if (c.classInfo().answers(s.name) && c.writeProperty(s.name, value)) return true;
            error = c.className() + " on " + c.object().path() + " does not take \"" + s.name + "\" = " + value.dump();
            return false;
        }
        case Place::Kind::Value:
            error = "a plain value takes no sub \"" + s.name + "\"";
            return false;
    }
    return false;
}

}  // namespace ph
