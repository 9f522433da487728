#pragma once
// Script expressions: the names a script reads, waits on, watches and sets.
//
//   Type.field[.sub...]      the one component of a registered class (inactive too)
//   Type@Path/To/Obj.field   the component of that class on the object at a path
//   tag:NAME[.sub...]        the object with a tag; path:A/B[.sub...] the object at a path
//   store.KEY  time.scale|game|real|frame|fps  scene.name|index
//   engine.objects|routines|delayed
//   NAME.OF.VALUE            a value a service publishes (World::namedValues)
//
// Subs: an array index, a record field, a field of a referenced component, one of
// active visible tag layer name position local rotation (of the object), enabled (a
// component's own flag) or a property some class declares with PH_PROPERTY (asked of
// components). A tag, a path or a Type@ path ends at the first '.'.
//
// An expression is checked against the registry once, when parsed; the objects and
// components it names are looked up afresh at every read, without allocating.
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/json.h"
#include "platform/core/value_io.h"

namespace ph {

class World;
class Component;
class Object;
struct ClassInfo;
struct TypeDesc;

// "path:A/B" and "tag:NAME" objects: the first active match, depth first, else the
// first inactive one (so a script can read the flag of an object switched off).
Object* findObjectByPath(const World& world, std::string_view path);
Object* findObjectByTag(const World& world, std::string_view tag);
// Resolves a reference written "tag:NAME" or "path:A/B", either optionally followed by
// "#Class" to name one component on the object.
bool resolveRefText(const World& world, std::string_view text, RefTarget& out, std::string& error);

// The one component of `cls` (a subclass counts) in the loaded scene and the kept
// objects, inactive ones included; with `atPath`, the one on the object at that path.
// None and Several fill `error` (when given) with a message naming the class; a watch
// that reads none passes null, so a frame without the class allocates nothing.
enum class Lookup { Found, None, Several };
Lookup findOneComponent(const World& world, const ClassInfo& cls, std::string_view atPath, Component*& out,
                        std::string* error);

class Expr {
public:
    // What a class without any instance (or a Type@path without its object) reads as.
    enum class Missing { Error, None };

    // Parses `text` and checks its class, field and subs against the registry. `world`,
    // when given, admits the named values it publishes; without it there are none.
    static bool parse(std::string_view text, Expr& out, std::string& error, const World* world = nullptr);

    const std::string& text() const { return text_; }

    // The current value, through ph::readValue. False with `error` when it cannot be
    // resolved now (no instance, several instances).
    bool read(const World& world, JsonValue& out, std::string& error, Missing missing = Missing::Error) const;
    // Stores `value` where the expression points: a field (ph::writeValue with `ctx`), an
    // object's active flag, tag, layer, name or transform, a component's enabled flag or
    // a property it accepts, a store key, or time.scale.
    bool write(World& world, const JsonValue& value, const ValueContext& ctx, std::string& error) const;

    enum class ObjSub { None, Active, Visible, Tag, Layer, Name, Position, Local, Rotation };
    struct Sub {
        std::string name;
        int index = -1;              // >= 0 when the sub is an array index
        ObjSub obj = ObjSub::None;   // an object sub
        bool property = false;       // "enabled" or a declared property name
    };
    struct Place;  // where a resolved expression points; expr.cpp only

private:
    enum class Root {
        Component, Tag, Path, Store, TimeScale, TimeGame, TimeReal, TimeFrame, TimeFps,
        SceneName, SceneIndex, Named, EngineObjects, EngineRoutines, EngineDelayed
    };

    bool resolve(const World& world, size_t subCount, Place& out, std::string& error, Missing missing) const;

    std::string text_;
    Root root_ = Root::Component;
    const ClassInfo* cls_ = nullptr;
    bool hasPath_ = false;
    std::string name_;  // the path (Type@, path:), tag, store key or named value
    std::vector<Sub> subs_;
};

}  // namespace ph
