#pragma once
// Reflection of component fields and operations by name. Scene files, UI bindings,
// delayed calls and scripts all go through it. A class registers itself in one short
// block beside it:
//
//   PH_COMPONENT(BlinkingSign, PH_FIELD(lamp), PH_FIELD(period), PH_OP(Stop));
//   PH_COMPONENT(BoxCollider, PH_BASE(Collider), PH_FIELD(halfExtents), PH_CHECK(checkContent));
//
// PH_FIELD takes instance and static fields alike; PH_OP takes operations with up to
// two arguments of type bool, int, float, std::string, Object* or a component pointer.
// PH_EVENT_OP registers an operation without arguments that only the class's own clip
// events call: buttons, scripts and delayed calls do not find it (ClassInfo::op), the
// animation service does (ClassInfo::eventOp).
// PH_BASE names the registered class it derives from: it inherits that class's fields,
// operations, properties and checks (the base's first), without naming them again.
// PH_PROPERTY declares a name the class answers through Component::readProperty and
// writeProperty ("text", "fill", "value"), so scripts that use it are checked before a
// run. PH_CHECK names a const member `void f(ClassCheck&) const` that the content
// checker runs on each placed component's checked values (platform/content/class_check.h).
//
// A class lookup finds derived classes too: getComponent<Collider>(), a Collider
// reference field, "Collider.size" in a script and "#Collider" in a scene path all
// accept a BoxCollider. A class whose C++ type is abstract registers like any other
// and cannot be placed itself.
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <variant>
#include <vector>

#include "platform/content/asset.h"
#include "platform/core/math.h"
#include "platform/core/layers.h"
#include "platform/core/ref.h"

namespace ph {

class ClassCheck;
class Component;
class Object;

enum class Kind {
    Bool, Int, Float, String, Vec2, Vec3, Colour, Enum, ObjectRef, ComponentRef, AssetRef, Array, Record, Wait, LayerMask
};

struct TypeDesc;

struct FieldInfo {
    std::string name;
    const TypeDesc* (*typeFn)() = nullptr;
    const TypeDesc* type = nullptr;  // set when the registry is built
    bool isStatic = false;
    // The field's storage. For a component field `owner` is the Component*; for a
    // record field, the record's address; ignored for a static.
    void* (*addr)(void* owner) = nullptr;
};

struct TypeDesc {
    TypeDesc(Kind k, std::string n) : kind(k), name(std::move(n)) {}
    Kind kind;
    std::string name;  // as messages show it: "float", "array of Object", "Dialough"

    // Enum
    std::vector<std::pair<std::string, int>> enumerators;
    int (*getEnum)(const void*) = nullptr;
    void (*setEnum)(void*, int) = nullptr;

    // ObjectRef and ComponentRef: every Ref<T> holds one anchor.
    std::shared_ptr<Anchor> (*getAnchor)(const void*) = nullptr;
    void (*setAnchor)(void*, std::shared_ptr<Anchor>) = nullptr;
    // ComponentRef: whether a component may be stored here.
    bool (*accepts)(const Component*) = nullptr;
    std::type_index componentType = typeid(void);

    // AssetRef
    AssetKind assetKind;
    const Asset* (*getAsset)(const void*) = nullptr;
    void (*setAsset)(void*, const Asset*) = nullptr;

    // Array
    const TypeDesc* (*elementFn)() = nullptr;
    const TypeDesc* element = nullptr;
    size_t (*arraySize)(const void*) = nullptr;
    void* (*arrayAt)(void*, size_t) = nullptr;
    void (*arrayResize)(void*, size_t) = nullptr;

    // Record
    std::vector<FieldInfo> fields;
    const FieldInfo* field(std::string_view n) const;

    // Every kind
    void (*copy)(void* dst, const void* src) = nullptr;
};

enum class ParamKind { Bool, Int, Float, String, Object, Component };

struct ParamDesc {
    ParamKind kind;
    std::string typeName;                      // for messages
    Component* (*fromObject)(Object*) = nullptr;  // Component params: find it on an object
};

// One argument of an operation call, already of the parameter's kind.
struct OpArg {
    ParamKind kind = ParamKind::Int;
    bool b = false;
    int i = 0;
    float f = 0;
    std::string s;
    Object* o = nullptr;
    Component* c = nullptr;
};

struct OpInfo {
    std::string name;
    std::vector<ParamDesc> params;  // at most two
    bool isStatic = false;
    bool eventsOnly = false;        // PH_EVENT_OP: called by clip events alone
    void (*call)(Component* self, const OpArg* args) = nullptr;
};

// A content check of a class: runs on a detached instance holding one placed
// component's checked values (references read none; ClassCheck resolves them).
using ClassCheckFn = void (*)(const Component& values, ClassCheck& check);

struct ClassInfo {
    std::string name;
    std::type_index type = typeid(void);
    Component* (*create)() = nullptr;  // null for an abstract class
    bool (*isInstance)(const Component*) = nullptr;
    const ClassInfo* base = nullptr;   // PH_BASE; null for a direct Component
    // Inherited entries first, in the base's order, then the class's own.
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;
    std::vector<std::string> properties;  // PH_PROPERTY names
    std::vector<ClassCheckFn> checks;     // PH_CHECK

    const FieldInfo* field(std::string_view n) const;
    // An operation buttons, scripts and delayed calls may call: not one for events only.
    const OpInfo* op(std::string_view n) const;
    // Any operation of that name, events-only ones too: what a clip event calls.
    const OpInfo* eventOp(std::string_view n) const;
    bool answers(std::string_view property) const;
    bool isAbstract() const { return create == nullptr; }
    // This class or one of its registered bases, at any depth, is `other`.
    bool derivesFrom(const ClassInfo& other) const;
};

struct BaseDecl {
    std::type_index type;
};
struct PropertyDecl {
    std::string name;
};
struct CheckDecl {
    ClassCheckFn check;
};

// An entry of a registration block: a field, an operation, an enumerator, a base, a
// property name or a content check.
struct Member {
    std::variant<FieldInfo, OpInfo, std::pair<std::string, int>, BaseDecl, PropertyDecl, CheckDecl> item;
    Member(FieldInfo f) : item(std::move(f)) {}
    Member(OpInfo o) : item(std::move(o)) {}
    Member(std::pair<std::string, int> e) : item(std::move(e)) {}
    Member(BaseDecl b) : item(b) {}
    Member(PropertyDecl p) : item(std::move(p)) {}
    Member(CheckDecl c) : item(c) {}
};

using MemberList = std::vector<Member> (*)();

class Registry {
public:
    static Registry& get();
    ~Registry();

    // Called from the registration macros during static initialisation.
    void addClass(ClassInfo info, MemberList members);
    void addRecord(std::type_index type, std::string name, MemberList members, void (*copy)(void*, const void*));
    void addEnum(std::type_index type, std::string name, MemberList members,
                 int (*get)(const void*), void (*set)(void*, int), void (*copy)(void*, const void*));

    const ClassInfo* findClass(std::string_view name);
    const ClassInfo* classFor(std::type_index type);
    const std::vector<const ClassInfo*>& classes();
    const TypeDesc* recordFor(std::type_index type);
    const TypeDesc* enumFor(std::type_index type);
    // Every name some class declares with PH_PROPERTY, sorted, once each.
    const std::vector<std::string>& propertyNames();
    bool isProperty(std::string_view name);

private:
    void build();  // fills in member lists once every registration has run
    void inherit(ClassInfo& c);
    Registry() = default;
    struct Pending;
    std::vector<std::unique_ptr<Pending>> pending_;
    std::vector<std::unique_ptr<ClassInfo>> classList_;  // by name once built
    std::vector<const ClassInfo*> classView_;
    std::vector<std::pair<std::type_index, std::unique_ptr<TypeDesc>>> records_, enums_;
    std::vector<std::string> propertyNames_;
    bool built_ = false;
};

struct Registration {};

// --- type descriptions of field types -------------------------------------

template <class T> struct IsVector : std::false_type {};
template <class E> struct IsVector<std::vector<E>> : std::true_type { using Element = E; };
template <class T> struct IsRef : std::false_type {};
template <class E> struct IsRef<Ref<E>> : std::true_type { using Target = E; };
template <class T> struct IsAssetRef : std::false_type {};
template <AssetKind K> struct IsAssetRef<AssetRef<K>> : std::true_type {};

template <class T>
void copyValue(void* dst, const void* src) {
    *static_cast<T*>(dst) = *static_cast<const T*>(src);
}

const TypeDesc* builtinType(Kind k);
const TypeDesc* objectRefType();
std::string demangledName(const char* mangled);

template <class T>
const TypeDesc* typeOf();

template <class C>
const TypeDesc* componentRefType() {
    static const TypeDesc* d = [] {
        auto* t = new TypeDesc(Kind::ComponentRef, "");
        t->componentType = typeid(C);
        t->accepts = [](const Component* c) { return dynamic_cast<const C*>(c) != nullptr; };
        t->getAnchor = [](const void* p) { return static_cast<const Ref<C>*>(p)->anchor(); };
        t->setAnchor = [](void* p, std::shared_ptr<Anchor> a) {
            *static_cast<Ref<C>*>(p) = Ref<C>::fromAnchor(std::move(a));
        };
        t->copy = &copyValue<Ref<C>>;
        return t;
    }();
    return d;
}

template <AssetKind K>
const TypeDesc* assetRefType() {
    static const TypeDesc* d = [] {
        auto* t = new TypeDesc(Kind::AssetRef, assetKindName(K));
        t->assetKind = K;
        t->getAsset = [](const void* p) { return static_cast<const AssetRef<K>*>(p)->get(); };
        t->setAsset = [](void* p, const Asset* a) { *static_cast<AssetRef<K>*>(p) = AssetRef<K>(a); };
        t->copy = &copyValue<AssetRef<K>>;
        return t;
    }();
    return d;
}

template <class E>
const TypeDesc* vectorType() {
    static const TypeDesc* d = [] {
        auto* t = new TypeDesc(Kind::Array, "");
        t->elementFn = &typeOf<E>;
        t->arraySize = [](const void* p) { return static_cast<const std::vector<E>*>(p)->size(); };
        t->arrayAt = [](void* p, size_t i) -> void* { return &(*static_cast<std::vector<E>*>(p))[i]; };
        t->arrayResize = [](void* p, size_t n) { static_cast<std::vector<E>*>(p)->resize(n); };
        t->copy = &copyValue<std::vector<E>>;
        return t;
    }();
    return d;
}

template <class T>
const TypeDesc* typeOf() {
    if constexpr (std::is_same_v<T, bool>) return builtinType(Kind::Bool);
    else if constexpr (std::is_same_v<T, int>) return builtinType(Kind::Int);
    else if constexpr (std::is_same_v<T, float>) return builtinType(Kind::Float);
    else if constexpr (std::is_same_v<T, std::string>) return builtinType(Kind::String);
    else if constexpr (std::is_same_v<T, Vec2>) return builtinType(Kind::Vec2);
    else if constexpr (std::is_same_v<T, Vec3>) return builtinType(Kind::Vec3);
    else if constexpr (std::is_same_v<T, Colour>) return builtinType(Kind::Colour);
    else if constexpr (std::is_same_v<T, WaitSeconds>) return builtinType(Kind::Wait);
    else if constexpr (std::is_same_v<T, LayerMask>) return builtinType(Kind::LayerMask);
    else if constexpr (std::is_same_v<T, ObjectRef>) return objectRefType();
    else if constexpr (IsRef<T>::value) return componentRefType<typename IsRef<T>::Target>();
    else if constexpr (IsAssetRef<T>::value) return assetRefType<T::kind>();
    else if constexpr (IsVector<T>::value) return vectorType<typename IsVector<T>::Element>();
    else if constexpr (std::is_enum_v<T>) return Registry::get().enumFor(typeid(T));
    else return Registry::get().recordFor(typeid(T));
}

// --- fields ----------------------------------------------------------------

template <class C, class M> C* memberClass(M C::*);
template <class C, class M> M* memberType(M C::*);

template <auto MP>
FieldInfo fieldOf(const char* name) {
    FieldInfo f;
    f.name = name;
    if constexpr (std::is_member_object_pointer_v<decltype(MP)>) {
        using C = std::remove_pointer_t<decltype(memberClass(MP))>;
        using M = std::remove_pointer_t<decltype(memberType(MP))>;
        f.typeFn = &typeOf<M>;
        f.addr = [](void* owner) -> void* {
            if constexpr (std::is_base_of_v<Component, C>)
                return &(static_cast<C*>(static_cast<Component*>(owner))->*MP);
            else
                return &(static_cast<C*>(owner)->*MP);
        };
    } else {
        using M = std::remove_pointer_t<decltype(MP)>;
        f.isStatic = true;
        f.typeFn = &typeOf<M>;
        f.addr = [](void*) -> void* { return MP; };
    }
    return f;
}

// --- operations ------------------------------------------------------------

// A component of class C on `o`, or null; defined in object.h.
template <class C>
Component* componentOn(Object* o);

template <class A>
ParamDesc paramOf() {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, bool>) return {ParamKind::Bool, "bool"};
    else if constexpr (std::is_same_v<D, int>) return {ParamKind::Int, "int"};
    else if constexpr (std::is_same_v<D, float>) return {ParamKind::Float, "float"};
    else if constexpr (std::is_same_v<D, std::string>) return {ParamKind::String, "string"};
    else if constexpr (std::is_same_v<D, Object*>) return {ParamKind::Object, "object"};
    else {
        static_assert(std::is_pointer_v<D>, "operation parameters: bool, int, float, std::string, Object* or a component pointer");
        using C = std::remove_pointer_t<D>;
        static_assert(std::is_base_of_v<Component, C>, "a pointer parameter must be Object* or a component pointer");
        ParamDesc p{ParamKind::Component, demangledName(typeid(C).name())};
        p.fromObject = [](Object* o) -> Component* { return componentOn<C>(o); };
        return p;
    }
}

template <class A>
decltype(auto) argAs(const OpArg& a) {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, bool>) return a.b;
    else if constexpr (std::is_same_v<D, int>) return a.i;
    else if constexpr (std::is_same_v<D, float>) return a.f;
    else if constexpr (std::is_same_v<D, std::string>) return (a.s);
    else if constexpr (std::is_same_v<D, Object*>) return a.o;
    else return dynamic_cast<D>(a.c);
}

template <class F> struct OpTraits;
template <class R, class C, class... A> struct OpTraits<R (C::*)(A...)> {
    using Class = C; static constexpr bool isStatic = false; using Args = std::tuple<A...>;
};
template <class R, class C, class... A> struct OpTraits<R (C::*)(A...) const> {
    using Class = C; static constexpr bool isStatic = false; using Args = std::tuple<A...>;
};
template <class R, class... A> struct OpTraits<R (*)(A...)> {
    using Class = void; static constexpr bool isStatic = true; using Args = std::tuple<A...>;
};

template <auto MF, class... A, size_t... I>
void callWith(Component* self, const OpArg* args, std::tuple<A...>*, std::index_sequence<I...>) {
    using T = OpTraits<decltype(MF)>;
    if constexpr (T::isStatic) {
        (void)self;
        MF(argAs<A>(args[I])...);
    } else {
        (static_cast<typename T::Class*>(self)->*MF)(argAs<A>(args[I])...);
    }
}

template <auto MF>
OpInfo opOf(const char* name) {
    using T = OpTraits<decltype(MF)>;
    using Args = typename T::Args;
    static_assert(std::tuple_size_v<Args> <= 2, "operations take at most two arguments");
    OpInfo op;
    op.name = name;
    op.isStatic = T::isStatic;
    [&]<class... A>(std::tuple<A...>*) { (op.params.push_back(paramOf<A>()), ...); }(static_cast<Args*>(nullptr));
    op.call = [](Component* self, const OpArg* args) {
        callWith<MF>(self, args, static_cast<Args*>(nullptr), std::make_index_sequence<std::tuple_size_v<Args>>{});
    };
    return op;
}

// An operation for clip events alone (PH_EVENT_OP): an event passes no arguments.
template <auto MF>
OpInfo eventOpOf(const char* name) {
    static_assert(std::tuple_size_v<typename OpTraits<decltype(MF)>::Args> == 0,
                  "PH_EVENT_OP: a clip event calls its operation without arguments");
    OpInfo op = opOf<MF>(name);
    op.eventsOnly = true;
    return op;
}

// --- bases, checks -----------------------------------------------------------

template <class Self, class B>
BaseDecl baseOf() {
    static_assert(std::is_base_of_v<Component, B> && !std::is_same_v<Component, B>,
                  "PH_BASE names a registered component class; Component itself needs no mention");
    static_assert(std::is_base_of_v<B, Self>, "PH_BASE(B): the class does not derive from B");
    return {typeid(B)};
}

template <class F> struct CheckTraits;
template <class C> struct CheckTraits<void (C::*)(ClassCheck&) const> {
    using Class = C;
};

template <auto MF>
CheckDecl checkOf() {
    using C = typename CheckTraits<decltype(MF)>::Class;
    return {[](const Component& values, ClassCheck& check) { (static_cast<const C&>(values).*MF)(check); }};
}

template <class T>
Registration registerClass(const char* name, MemberList members) {
    ClassInfo info;
    info.name = name;
    info.type = typeid(T);
    if constexpr (!std::is_abstract_v<T>) info.create = []() -> Component* { return new T(); };
    info.isInstance = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
    Registry::get().addClass(std::move(info), members);
    return {};
}

}  // namespace ph

#define PH_FIELD(x) ::ph::fieldOf<&Self::x>(#x)
#define PH_OP(x) ::ph::opOf<&Self::x>(#x)
#define PH_EVENT_OP(x) ::ph::eventOpOf<&Self::x>(#x)
#define PH_ENUMERATOR(x) std::pair<std::string, int>(#x, int(Self::x))
#define PH_BASE(B) ::ph::baseOf<Self, B>()
#define PH_PROPERTY(name) ::ph::PropertyDecl{#name}
#define PH_CHECK(fn) ::ph::checkOf<&Self::fn>()

#define PH_COMPONENT(T, ...)                                                                  \
    static const ::ph::Registration ph_registration_##T = ::ph::registerClass<T>(            \
        #T, +[]() { using Self = T; (void)sizeof(Self); return std::vector<::ph::Member>{__VA_ARGS__}; })

#define PH_RECORD(T, ...)                                                                     \
    static const ::ph::Registration ph_record_##T = (::ph::Registry::get().addRecord(         \
        typeid(T), #T, +[]() { using Self = T; (void)sizeof(Self); return std::vector<::ph::Member>{__VA_ARGS__}; }, \
        &::ph::copyValue<T>), ::ph::Registration{})

#define PH_ENUM(T, ...)                                                                       \
    static const ::ph::Registration ph_enum_##T = (::ph::Registry::get().addEnum(             \
        typeid(T), #T, +[]() { using Self = T; (void)sizeof(Self); return std::vector<::ph::Member>{__VA_ARGS__}; }, \
        [](const void* p) { return int(*static_cast<const T*>(p)); },                          \
        [](void* p, int v) { *static_cast<T*>(p) = T(v); }, &::ph::copyValue<T>), ::ph::Registration{})
