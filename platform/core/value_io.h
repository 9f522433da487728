#pragma once
// Reading and writing registered fields as JSON values: scene files write them,
// scripts read, watch and set them.
#include <functional>
#include <string>
#include <string_view>

#include "platform/content/json.h"
#include "platform/core/reflection.h"

namespace ph {

class Object;
class Component;

// What a reference value names: an object, or one component on it.
struct RefTarget {
    Object* object = nullptr;
    Component* component = nullptr;  // set when the text named a component ("Path#Type")
};

struct ValueContext {
    // Resolves a reference value (a string such as "Canvas/Panel", "tag:Player",
    // "path:A/B"; the caller decides the forms). JSON null never reaches it. On failure
    // returns false and says why in `error`.
    std::function<bool(const JsonValue& v, RefTarget& out, std::string& error)> ref;
    // Resolves an asset name of a kind; null with `error` when there is none.
    std::function<const Asset*(std::string_view name, AssetKind kind, std::string& error)> asset;
    // Resolves a layer of a layer mask written by name or number; false with `error`
    // (a misspelt name gets a suggestion). Unset: numbers only.
    std::function<bool(const JsonValue& v, int& layer, std::string& error)> layer;
};

// Checks `v` against `t` and, only when all of it is right, stores it at `addr`.
// Numbers convert to the field's type (an int field takes only whole numbers); a Vec2,
// Vec3 or colour is an array of 2, 3, or 3-4 numbers; an enumeration takes its
// enumerator's name; a reference takes null or what ctx.ref resolves (a component
// reference takes the one component of its class on the named object: none or
// several is an error); an array takes a JSON array; a record, an object of its
// fields (fields left out keep their values; an unknown field is an error); a layer
// mask, an array of layers, each a number 0..31 or (through ctx.layer) a name.
// `error` names the problem and, for nested values, where ("[3].speed: ...").
bool writeValue(const TypeDesc& t, void* addr, const JsonValue& v, const ValueContext& ctx, std::string& error);
// The check writeValue makes, storing nothing: true when writeValue would store `v`.
bool valueFits(const TypeDesc& t, const JsonValue& v, const ValueContext& ctx, std::string& error);

// The value as a script reads it: bool, number (a float in float precision),
// string, an array for Vec2/Vec3/colour, an enumerator's name, a reference to an
// object as its own active flag, to a component as Component::scriptValue(), an asset
// as its name; a layer mask as its layer numbers in ascending order; an array of
// plain values as an array; null ("none") for an absent
// reference; a short description ("list of 3 Route", "Route") otherwise.
JsonValue readValue(const TypeDesc& t, const void* addr);

// Compares a read value with an expected one: numbers exactly, in the actual value's
// precision (a float field equals 0.1), or within `within` when it is >= 0; arrays
// element by element; null equals null or the string "none".
bool valuesEqual(const JsonValue& actual, const JsonValue& expected, double within = -1);

}  // namespace ph
