/*
 * Moves JSON values into and out of typed memory, guided by a type description that says which
 * kind of value sits at an address. A write runs in two passes over the same type tree: the first
 * only validates and words the error, the second stores and drops its errors because the first has
 * passed. References and assets are resolved through callbacks in the caller's context, which a
 * nested value meets once in each pass. Reading is a separate walk that gives scripts a simpler
 * view, so some results, such as a reference or a record, cannot be written back. Comparison works
 * on values read this way and follows the precision the reader marked on them.
 */
#include "platform/core/value_io.h"

#include <cmath>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace ph {

namespace {

// Tests only the JSON type. A number too large for a float still returns true here, so callers
// test for finiteness themselves.
bool numberAt(const JsonValue& v, float& out) {
    if (!v.isNumber()) return false;
    out = float(v.asNumber());
    return true;
}

// A float field holds a finite 32-bit value: 1e39 reads as a double but is inf once
// stored, and nothing downstream (physics, navigation, the trace) survives inf or nan.
bool finiteFloat(const JsonValue& v, std::string& error) {
    if (std::isfinite(float(v.asNumber()))) return true;
    error = "the value " + v.dump() + " is not finite as a 32-bit float (the largest is about 3.4e38)";
    return false;
}

// Vec2, Vec3 and colour share one form: an array of numbers.
bool floatsOf(const JsonValue& v, size_t minN, size_t maxN, float* out, std::string& error, const char* what) {
    // The size test also protects `out`: the loop below writes one slot per item, so `out` needs
    // room for maxN floats.
    if (!v.isArray() || v.size() < minN || v.size() > maxN) {
        error = std::string("expected ") + what + ", got " + v.dump();
        return false;
    }
    // Items are written as they are read, so a bad third item leaves the first two already in
    // `out`. That is why check passes a scratch array and the real field is touched only by store.
    for (size_t i = 0; i < v.size(); ++i) {
        if (!numberAt(v.items()[i], out[i])) {
            error = std::string("expected ") + what + ", got " + v.dump();
            return false;
        }
        if (!std::isfinite(out[i])) {
            error = std::string(what) + ": item " + std::to_string(i) + ", " + v.items()[i].dump() +
                    ", is not finite as a 32-bit float (the largest is about 3.4e38)";
            return false;
        }
    }
    return true;
}

const char* jsonKindName(const JsonValue& v) {
    switch (v.type()) {
        case JsonValue::Type::Null: return "null";
        case JsonValue::Type::Bool: return "a boolean";
        case JsonValue::Type::Number: return "a number";
        case JsonValue::Type::String: return "a string";
        case JsonValue::Type::Array: return "an array";
        case JsonValue::Type::Object: return "an object";
    }
    return "?";
}

// Always returns false, so a caller can report and refuse in one expression: `v.isBool() ||
// fail(error, t, v)` is true for a boolean, and otherwise false with the error filled in.
bool fail(std::string& error, const TypeDesc& t, const JsonValue& v) {
    error = "expected " + t.name + ", got " + jsonKindName(v) + " " + v.dump();
    return false;
}

// Validates without storing, so a half-written array or record never happens.
bool check(const TypeDesc& t, const JsonValue& v, const ValueContext& ctx, std::string& error);

// A layer mask: a list of layer numbers, or names when the context knows them.
bool layerMaskOf(const JsonValue& v, const ValueContext& ctx, LayerMask& out, std::string& error) {
    if (!v.isArray()) {
        error = "expected a layer mask, a list of layer names or numbers 0..31, got " + v.dump();
        return false;
    }
    LayerMask m;
    for (size_t i = 0; i < v.size(); ++i) {
        const JsonValue& item = v.items()[i];
        int layer = -1;
        // Only strings go to the context's resolver; numbers take the branch below even when a
        // resolver is set. Without a resolver a string fails both tests and ends in the error.
        if (item.isString() && ctx.layer) {
            if (!ctx.layer(item, layer, error)) {
                error = "[" + std::to_string(i) + "]: " + error;
                return false;
            }
        } else if (item.isInt() && item.asNumber() >= 0 && item.asNumber() < kLayerCount) {
            layer = int(item.asNumber());
        } else {
            error = "[" + std::to_string(i) + "]: expected a layer " + (ctx.layer ? "name or number" : "number") +
                    " 0..31, got " + item.dump();
            return false;
        }
        m.add(layer);
    }
    // Assigned only once every item has passed, so a bad entry leaves the caller's mask as it was.
    // An empty list is valid and gives a default LayerMask.
    out = m;
    return true;
}

// Resolves a reference and checks that it suits the type. Success with an empty target means null
// was given, which clears the reference; this is tested before ctx.ref, so null is accepted even
// where no resolver is set.
bool checkRef(const TypeDesc& t, const JsonValue& v, const ValueContext& ctx, RefTarget& target, std::string& error) {
    target = {};
    if (v.isNull()) return true;
    if (!v.isString()) return fail(error, t, v);
    if (!ctx.ref) {
        error = "references cannot be set here";
        return false;
    }
    if (!ctx.ref(v, target, error)) return false;
    if (t.kind == Kind::ObjectRef) {
        // Text naming a component also serves an object field: the object that owns the component
        // is taken.
        if (!target.object && target.component) target.object = &target.component->object();
        if (!target.object) {
            error = "no object \"" + v.asString() + "\"";
            return false;
        }
        return true;
    }
    // A component reference: the named component, or the one of its class on the object.
    if (target.component) {
        if (!t.accepts(target.component)) {
            error = "\"" + v.asString() + "\" is a " + target.component->className() + ", not a " + t.name;
            return false;
        }
        return true;
    }
    if (!target.object) {
        error = "no object \"" + v.asString() + "\"";
        return false;
    }
    Component* found = nullptr;
    int count = 0;
    for (int i = 0; i < target.object->componentCount(); ++i) {
        Component* c = target.object->component(i);
        // Destroyed components are passed over, so one that is gone neither satisfies the
        // reference nor makes it ambiguous. The loop runs on after the first match because the
        // error below reports the full count.
        if (!c->destroyed() && t.accepts(c)) {
            found = found ? found : c;
            ++count;
        }
    }
    if (count == 0) {
        error = "object \"" + v.asString() + "\" has no " + t.name;
        return false;
    }
    if (count > 1) {
        error = "object \"" + v.asString() + "\" has " + std::to_string(count) + " " + t.name +
                " components; name one with \"" + v.asString() + "#Class\"";
        return false;
    }
    // From here a reference by object looks the same as one that named its component, so callers
    // read only target.component.
    target.component = found;
    return true;
}

bool check(const TypeDesc& t, const JsonValue& v, const ValueContext& ctx, std::string& error) {
    // Scratch for the vector and colour cases, sized for the longest of them, a colour with alpha.
    // Its contents are thrown away.
    float f[4];
    switch (t.kind) {
        case Kind::Bool: return v.isBool() || fail(error, t, v);
        case Kind::Int: return (v.isNumber() && v.isInt()) || fail(error, t, v);
        case Kind::Float: return v.isNumber() ? finiteFloat(v, error) : fail(error, t, v);
        case Kind::String: return v.isString() || fail(error, t, v);
        case Kind::Vec2: return floatsOf(v, 2, 2, f, error, "Vec2 [x, y]");
        case Kind::Vec3: return floatsOf(v, 3, 3, f, error, "Vec3 [x, y, z]");
        case Kind::Colour: return floatsOf(v, 3, 4, f, error, "colour [r, g, b] or [r, g, b, a]");
        case Kind::Wait: return v.isNumber() ? finiteFloat(v, error) : fail(error, t, v);
        case Kind::LayerMask: {
            LayerMask m;
            return layerMaskOf(v, ctx, m, error);
        }
        case Kind::Enum: {
            if (!v.isString()) return fail(error, t, v);
            for (auto& [n, val] : t.enumerators)
                if (n == v.asString()) return true;
            error = t.name + " has no value \"" + v.asString() + "\" (values:";
            for (auto& [n, val] : t.enumerators) error += " " + n;
            error += ")";
            return false;
        }
        case Kind::ObjectRef:
        case Kind::ComponentRef: {
            RefTarget target;
            return checkRef(t, v, ctx, target, error);
        }
        case Kind::AssetRef: {
            if (v.isNull()) return true;
            if (!v.isString()) return fail(error, t, v);
            if (!ctx.asset) {
                error = "assets cannot be set here";
                return false;
            }
            // Only whether the asset exists matters here; store asks for it again to get the
            // pointer.
            return ctx.asset(v.asString(), t.assetKind, error) != nullptr;
        }
        case Kind::Array: {
            if (!v.isArray()) return fail(error, t, v);
            for (size_t i = 0; i < v.size(); ++i)
                if (!check(*t.element, v.items()[i], ctx, error)) {
                    // Each level puts its own position in front as the error travels outwards. A
                    // bad `speed` in item 3 becomes ".speed: expected ..." inside the record and
                    // then "[3]: .speed: expected ..." here.
                    error = "[" + std::to_string(i) + "]: " + error;
                    return false;
                }
            return true;
        }
        case Kind::Record: {
            if (!v.isObject()) return fail(error, t, v);
            for (auto& [k, m] : v.members()) {
                const FieldInfo* fi = t.field(k);
                // Unknown and static fields are both refused. store relies on this: it looks the
                // field up again and uses the result without a null test.
                if (!fi || fi->isStatic) {
                    error = t.name + " has no field \"" + k + "\"";
                    return false;
                }
                if (!check(*fi->type, m, ctx, error)) {
                    error = "." + k + ": " + error;
                    return false;
                }
            }
            return true;
        }
    }
    return false;
}

// Stores a value already checked.
void store(const TypeDesc& t, void* addr, const JsonValue& v, const ValueContext& ctx) {
    // Receives messages from helpers that were already run with success by check. This holds only
    // if the context's resolvers answer the same way in both passes.
    std::string ignored;
    switch (t.kind) {
        case Kind::Bool: *static_cast<bool*>(addr) = v.asBool(); break;
        case Kind::Int: *static_cast<int*>(addr) = int(v.asNumber()); break;
        case Kind::Float: *static_cast<float*>(addr) = float(v.asNumber()); break;
        case Kind::String: *static_cast<std::string*>(addr) = v.asString(); break;
        case Kind::Vec2: floatsOf(v, 2, 2, &static_cast<Vec2*>(addr)->x, ignored, ""); break;
        case Kind::Vec3: floatsOf(v, 3, 3, &static_cast<Vec3*>(addr)->x, ignored, ""); break;
        case Kind::Colour: {
            Colour c;
            floatsOf(v, 3, 4, &c.r, ignored, "");
            // Three numbers leave alpha unset by the input, so it becomes opaque: [1, 0.5, 0] is
            // stored as 1, 0.5, 0, 1.
            if (v.size() == 3) c.a = 1;
            *static_cast<Colour*>(addr) = c;
            break;
        }
        case Kind::Wait: static_cast<WaitSeconds*>(addr)->seconds = float(v.asNumber()); break;
        case Kind::LayerMask: layerMaskOf(v, ctx, *static_cast<LayerMask*>(addr), ignored); break;
        case Kind::Enum:
            for (auto& [n, val] : t.enumerators)
                if (n == v.asString()) t.setEnum(addr, val);
            break;
        case Kind::ObjectRef:
        case Kind::ComponentRef: {
            RefTarget target;
            checkRef(t, v, ctx, target, ignored);
            // The field holds the target's anchor, not a raw pointer. Destroying an object or
            // component clears its anchor's target, so the field then reads as absent instead of
            // dangling.
            if (t.kind == Kind::ObjectRef) t.setAnchor(addr, target.object ? target.object->anchor() : nullptr);
            else t.setAnchor(addr, target.component ? target.component->anchor() : nullptr);
            break;
        }
        case Kind::AssetRef:
            t.setAsset(addr, v.isNull() ? nullptr : ctx.asset(v.asString(), t.assetKind, ignored));
            break;
        case Kind::Array:
            // Resized first, so that every index the loop asks arrayAt for exists. An empty JSON
            // array empties the field.
            t.arrayResize(addr, v.size());
            for (size_t i = 0; i < v.size(); ++i) store(*t.element, t.arrayAt(addr, i), v.items()[i], ctx);
            break;
        case Kind::Record:
            // Walks the JSON members rather than the type's fields, which is what leaves
            // unmentioned fields as they were.
            for (auto& [k, m] : v.members()) {
                const FieldInfo* fi = t.field(k);
                store(*fi->type, fi->addr(addr), m, ctx);
            }
            break;
    }
}

}  // namespace

bool writeValue(const TypeDesc& t, void* addr, const JsonValue& v, const ValueContext& ctx, std::string& error) {
    // An asset or a reference is looked up once: its check finds what the store sets.
    if (t.kind == Kind::AssetRef && v.isString() && ctx.asset) {
        // A null asset, or a missing resolver, does not come this way: check and store below
        // handle the first, and check reports the second.
        const Asset* a = ctx.asset(v.asString(), t.assetKind, error);
        if (!a) return false;
        t.setAsset(addr, a);
        return true;
    }
    if (t.kind == Kind::ObjectRef || t.kind == Kind::ComponentRef) {
        RefTarget target;
        if (!checkRef(t, v, ctx, target, error)) return false;
        if (t.kind == Kind::ObjectRef) t.setAnchor(addr, target.object ? target.object->anchor() : nullptr);
        else t.setAnchor(addr, target.component ? target.component->anchor() : nullptr);
        return true;
    }
    // The whole value is validated before the first byte is stored, so a fault in the last item of
    // an array leaves the earlier ones unchanged too.
    if (!check(t, v, ctx, error)) return false;
    store(t, addr, v, ctx);
    return true;
}

bool valueFits(const TypeDesc& t, const JsonValue& v, const ValueContext& ctx, std::string& error) {
    return check(t, v, ctx, error);
}

JsonValue readValue(const TypeDesc& t, const void* addr) {
    // Marks the number as float precision, which valuesEqual later uses to choose a float
    // comparison.
    auto fl = [](float x) { return JsonValue::number(x, JsonValue::Precision::Float); };
    switch (t.kind) {
        case Kind::Bool: return JsonValue::boolean(*static_cast<const bool*>(addr));
        case Kind::Int: return JsonValue::integer(*static_cast<const int*>(addr));
        case Kind::Float: return fl(*static_cast<const float*>(addr));
        case Kind::String: return JsonValue::string(*static_cast<const std::string*>(addr));
        case Kind::Vec2: {
            auto& p = *static_cast<const Vec2*>(addr);
            return JsonValue::array({fl(p.x), fl(p.y)});
        }
        case Kind::Vec3: {
            auto& p = *static_cast<const Vec3*>(addr);
            return JsonValue::array({fl(p.x), fl(p.y), fl(p.z)});
        }
        case Kind::Colour: {
            auto& c = *static_cast<const Colour*>(addr);
            return JsonValue::array({fl(c.r), fl(c.g), fl(c.b), fl(c.a)});
        }
        case Kind::Wait: return fl(static_cast<const WaitSeconds*>(addr)->seconds);
        case Kind::LayerMask: {
            LayerMask m = *static_cast<const LayerMask*>(addr);
            JsonValue out = JsonValue::array();
            for (int l = 0; l < kLayerCount; ++l)
                if (m.contains(l)) out.push(JsonValue::integer(l));
            return out;
        }
        case Kind::Enum: {
            int val = t.getEnum(addr);
            for (auto& [n, e] : t.enumerators)
                if (e == val) return JsonValue::string(n);
            // A value that matches no enumerator is still reported, as its number. When two
            // enumerators share a value, the loop above returns the first one's name.
            return JsonValue::integer(val);
        }
        case Kind::ObjectRef: {
            auto a = t.getAnchor(addr);
            // Covers both a reference never set and one whose target has since been destroyed.
            if (!a || !a->target) return JsonValue::null();
            return JsonValue::boolean(static_cast<Object*>(a->target)->activeSelf());
        }
        case Kind::ComponentRef: {
            auto a = t.getAnchor(addr);
            if (!a || !a->target) return JsonValue::null();
            return static_cast<Component*>(a->target)->scriptValue();
        }
        case Kind::AssetRef: {
            const Asset* a = t.getAsset(addr);
            return a ? JsonValue::string(a->name) : JsonValue::null();
        }
        case Kind::Array: {
            size_t n = t.arraySize(addr);
            Kind ek = t.element->kind;
            // Lists of records or lists are only summarised, by count and element type, so
            // changing a field inside an item does not change the value read.
            if (ek == Kind::Record || ek == Kind::Array)
                return JsonValue::string("list of " + std::to_string(n) + " " + t.element->name);
            JsonValue out = JsonValue::array();
            for (size_t i = 0; i < n; ++i) out.push(readValue(*t.element, t.arrayAt(const_cast<void*>(addr), i)));
            return out;
        }
        case Kind::Record: return JsonValue::string(t.name);
    }
    return JsonValue::null();
}

bool valuesEqual(const JsonValue& actual, const JsonValue& expected, double within) {
    if (actual.isNull() || expected.isNull()) {
        // A null on either side is settled here and never reaches the later comparisons: null
        // against "none" is equal, null against 0 or false is not.
        auto isNone = [](const JsonValue& v) { return v.isNull() || (v.isString() && v.asString() == "none"); };
        return isNone(actual) && isNone(expected);
    }
    if (actual.isNumber() && expected.isNumber()) {
        double a = actual.asNumber(), e = expected.asNumber();
        // A tolerance of 0 is stricter than none for float fields. A stored 0.1f is about
        // 0.1000000015 as a double, so it differs from 0.1 here, while the next line rounds both
        // to float and finds them equal.
        if (within >= 0) return std::fabs(a - e) <= within;
        if (actual.precision() == JsonValue::Precision::Float) return float(a) == float(e);
        return a == e;
    }
    if (actual.isArray() && expected.isArray()) {
        // The exception works one way only: four actual items against three expected. Alpha is
        // compared without `within`, so it must be exactly 1 even when a tolerance is given.
        if (actual.size() != expected.size()) {
            // A colour read as four numbers equals three written ones when alpha is 1.
            if (!(actual.size() == 4 && expected.size() == 3 && valuesEqual(actual.items()[3], JsonValue::integer(1))))
                return false;
        }
        // Bounded by the expected size, which is never the larger one here, so the extra alpha is
        // not visited again.
        for (size_t i = 0; i < expected.size(); ++i)
            if (!valuesEqual(actual.items()[i], expected.items()[i], within)) return false;
        return true;
    }
    // Reached by strings, booleans, objects and pairs of different types, which take no tolerance.
    return actual == expected;
}

}  // namespace ph
