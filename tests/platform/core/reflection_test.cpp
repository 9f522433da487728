// Fields and operations by name, and their values as scene files and scripts see them.
#include <gtest/gtest.h>

#include "platform/core/ray.h"
#include "platform/core/value_io.h"
#include "platform/core/world.h"

using namespace ph;

namespace {

// Registers an enum, a record and two components through the PH_ macros, then checks what the
// registry reports about them and how values pass through it. The fixture's write() takes JSON
// text through parseJson and writeValue into a field of a live component, and read() brings it
// back through readValue; both find the field by name and reach its memory with addr. Operations
// come from the same ClassInfo and are called with arrays of OpArg. The last test puts Ray, a
// record of the core, through the same writing without any world.
enum class RfKind { Key, Door, Drawer };
PH_ENUM(RfKind, PH_ENUMERATOR(Key), PH_ENUMERATOR(Door), PH_ENUMERATOR(Drawer));

struct RfStop {
    Vec3 at;
    float pause = 0;  // s
};
// The names listed here are the keys JSON may use for a stop: {"wait": 1} is refused because no
// field of that name is registered.
PH_RECORD(RfStop, PH_FIELD(at), PH_FIELD(pause));

class RfTarget : public Component {
public:
    std::string text = "hello";
    // Decides what a reference to this component reads as: bar pointing at "Bar" reads back as
    // "hello", not as a name or true.
    JsonValue scriptValue() const override { return JsonValue::string(text); }
};
PH_COMPONENT(RfTarget, PH_FIELD(text));

class RfSubject : public Component {
public:
    // One value for all instances; its description must say isStatic, unlike the other fields.
    static inline bool MainDoorText = true;
    bool flag = false;
    int count = 0;
    float speed = 1.5f;
    std::string label;
    Vec3 where;
    Colour tint;
    RfKind kind = RfKind::Key;
    ObjectRef door;
    // Narrower than door: "Holder" is a good value for door but is refused here, since that object
    // carries no RfTarget.
    Ref<RfTarget> bar;
    std::vector<ObjectRef> levels;
    std::vector<RfStop> route;
    WaitSeconds pause{0.25f};

    Object* lastTarget = nullptr;
    bool lastValue = false;
    int lastLevel = -1;
    void GoToPlayerCustom(Object* targetPos, bool value) {
        lastTarget = targetPos;
        lastValue = value;
    }
    void OnSelectLevel(int x) { lastLevel = x; }
    void Shout(RfTarget* t, std::string words) { t->text = words; }
    static void Calculate() { ++calculated; }
    static inline int calculated = 0;
    void jump() { ++jumps; }  // for clip events only
    int jumps = 0;
};
// Lookup by name sees only what is listed here. lastTarget, lastValue, lastLevel, calculated and
// jumps are left out, so the tests read them directly. jump is listed with PH_EVENT_OP, which
// hides it from op() and leaves it to eventOp().
PH_COMPONENT(RfSubject, PH_FIELD(MainDoorText), PH_FIELD(flag), PH_FIELD(count), PH_FIELD(speed), PH_FIELD(label),
             PH_FIELD(where), PH_FIELD(tint), PH_FIELD(kind), PH_FIELD(door), PH_FIELD(bar), PH_FIELD(levels),
             PH_FIELD(route), PH_FIELD(pause), PH_OP(GoToPlayerCustom), PH_OP(OnSelectLevel), PH_OP(Shout),
             PH_OP(Calculate), PH_EVENT_OP(jump));

TEST(Reflection, ClassDescribesItsFieldsAndOperations) {
    const ClassInfo* c = Registry::get().findClass("RfSubject");
    ASSERT_NE(c, nullptr);
    // The type name is more exact than the kind: an array names its element type, and a component
    // reference names the class it accepts.
    struct Row { const char* field; Kind kind; const char* type; bool isStatic; };
    for (Row r : {Row{"MainDoorText", Kind::Bool, "bool", true}, Row{"count", Kind::Int, "int", false},
                  Row{"speed", Kind::Float, "float", false}, Row{"kind", Kind::Enum, "RfKind", false},
                  Row{"door", Kind::ObjectRef, "object", false}, Row{"bar", Kind::ComponentRef, "RfTarget", false},
                  Row{"levels", Kind::Array, "array of object", false}, Row{"route", Kind::Array, "array of RfStop", false},
                  Row{"pause", Kind::Wait, "wait", false}}) {
        const FieldInfo* f = c->field(r.field);
        ASSERT_NE(f, nullptr) << r.field;
        EXPECT_EQ(f->type->kind, r.kind) << r.field;
        EXPECT_EQ(f->type->name, r.type) << r.field;
        EXPECT_EQ(f->isStatic, r.isStatic) << r.field;
    }
    const OpInfo* op = c->op("GoToPlayerCustom");
    ASSERT_NE(op, nullptr);
    ASSERT_EQ(op->params.size(), 2u);
    EXPECT_EQ(op->params[0].kind, ParamKind::Object);
    EXPECT_EQ(op->params[1].kind, ParamKind::Bool);
    // A component parameter carries its class name, so a caller can tell which component to pass.
    EXPECT_EQ(c->op("Shout")->params[0].typeName, "RfTarget");
    EXPECT_TRUE(c->op("Calculate")->isStatic);
    EXPECT_EQ(c->op("Nope"), nullptr);
}

class ReflectionValues : public ::testing::Test {
protected:
    void SetUp() override {
        world.setLogToStderr(false);
        holder = world.createObject("Holder");
        subject = holder->addComponent<RfSubject>();
        Object* barObj = world.createObject("Bar");
        target = barObj->addComponent<RfTarget>();
        // Resolves a JSON reference by object name. It fills in the object alone; the "has no
        // RfTarget" error for a wrong object comes from the writing code, not from here.
        ctx.ref = [this](const JsonValue& v, RefTarget& out, std::string& error) {
            out.object = world.find(v.asString());
            if (!out.object) error = "no object \"" + v.asString() + "\"";
            return out.object != nullptr;
        };
    }
    JsonValue parse(const char* text) {
        JsonValue v;
        JsonError e;
        // EXPECT rather than ASSERT, because a fatal gtest assertion can't be used in a function
        // that returns a value.
        EXPECT_TRUE(parseJson(text, v, e)) << e.message;
        return v;
    }
    // Returns the error text, empty on success; the result of writeValue is dropped, so the text
    // is the only verdict. The field must be a registered one, as f is used at once.
    std::string write(const char* field, const char* json) {
        const FieldInfo* f = subject->classInfo().field(field);
        std::string error;
        writeValue(*f->type, f->addr(subject), parse(json), ctx, error);
        return error;
    }
    JsonValue read(const char* field) {
        const FieldInfo* f = subject->classInfo().field(field);
        return readValue(*f->type, f->addr(subject));
    }
    World world;
    Object* holder = nullptr;
    RfSubject* subject = nullptr;
    RfTarget* target = nullptr;
    ValueContext ctx;
};

TEST_F(ReflectionValues, WritesAndReadsBackEveryKind) {
    struct Row { const char* field; const char* json; const char* readBack; };
    // The rows share one subject and run in order: door is set to "Holder" first and cleared by
    // null last. Some kinds don't read back as written: a colour of three numbers gains an alpha
    // of 1, an object reference reads as true, and a list of records as a summary. That is why the
    // route's content is checked on the subject below.
    for (Row r : {Row{"flag", "true", "true"}, Row{"count", "-3", "-3"}, Row{"speed", "0.1", "0.1"},
                  Row{"label", "\"Miss\"", "\"Miss\""}, Row{"where", "[1, 2.5, -3]", "[1,2.5,-3]"},
                  Row{"tint", "[1, 0, 0]", "[1,0,0,1]"}, Row{"kind", "\"Drawer\"", "\"Drawer\""},
                  Row{"door", "\"Holder\"", "true"}, Row{"bar", "\"Bar\"", "\"hello\""},
                  Row{"levels", "[\"Holder\", null]", "[true,null]"},
                  Row{"route", "[{\"at\": [1,2,3], \"pause\": 2}, {}]", "\"list of 2 RfStop\""},
                  Row{"pause", "0.5", "0.5"}, Row{"door", "null", "null"}}) {
        EXPECT_EQ(write(r.field, r.json), "") << r.field;
        EXPECT_EQ(read(r.field).dump(), r.readBack) << r.field;
    }
    EXPECT_EQ(subject->route[0].at, (Vec3{1, 2, 3}));
    EXPECT_TRUE(valuesEqual(read("speed"), parse("0.1")));  // compared in the field's precision
}

TEST_F(ReflectionValues, RejectsWrongValuesWithoutTouchingTheField) {
    subject->count = 5;
    subject->levels = {holder->ref()};
    struct Row { const char* field; const char* json; const char* error; };
    // Each error is a fragment searched for in the full message. Nothing is converted to fit: 1.5
    // isn't rounded, "5" isn't parsed and 1 isn't a bool. Errors in an array start with the index:
    // "Holder" at 0 resolves, so the message names [1].
    for (Row r : {Row{"count", "1.5", "expected int"}, Row{"count", "\"5\"", "expected int"},
                  Row{"flag", "1", "expected bool"}, Row{"where", "[1, 2]", "Vec3"},
                  Row{"kind", "\"Window\"", "has no value \"Window\" (values: Key Door Drawer)"},
                  Row{"door", "\"Nowhere\"", "no object \"Nowhere\""}, Row{"bar", "\"Holder\"", "has no RfTarget"},
                  Row{"levels", "[\"Holder\", \"Nowhere\"]", "[1]: no object"},
                  Row{"route", "[{\"wait\": 1}]", "[0]: RfStop has no field \"wait\""}}) {
        std::string error = write(r.field, r.json);
        EXPECT_NE(error.find(r.error), std::string::npos) << r.field << ": " << error;
    }
    EXPECT_EQ(subject->count, 5);
    EXPECT_EQ(subject->levels.size(), 1u);  // a bad element leaves the array whole
}

TEST_F(ReflectionValues, ReferencesReadAbsentOnceTheTargetIsDestroyed) {
    ASSERT_EQ(write("bar", "\"Bar\""), "");
    // Takes effect within the call, so the reference is checked without running a frame.
    world.destroyNow(&target->object());
    EXPECT_EQ(subject->bar.get(), nullptr);
    EXPECT_TRUE(read("bar").isNull());
}

TEST_F(ReflectionValues, OperationsCallByNameWithTheirArguments) {
    const ClassInfo& c = subject->classInfo();
    // Arguments go in parameter order; kind says which member holds the value: o, b, c or s.
    OpArg args[2];
    args[0].kind = ParamKind::Object;
    args[0].o = holder;
    args[1].kind = ParamKind::Bool;
    args[1].b = true;
    c.op("GoToPlayerCustom")->call(subject, args);
    EXPECT_EQ(subject->lastTarget, holder);
    EXPECT_TRUE(subject->lastValue);

    OpArg words[2];
    words[0].kind = ParamKind::Component;
    // The parameter itself turns an object into the component it wants, here Bar's RfTarget, so
    // the caller needs no knowledge of the class.
    words[0].c = c.op("Shout")->params[0].fromObject(world.find("Bar"));
    words[1].kind = ParamKind::String;
    words[1].s = "quiet";
    c.op("Shout")->call(subject, words);
    EXPECT_EQ(target->text, "quiet");

    // The counter is static and outlives the fixture, so the test compares with its earlier value
    // instead of a fixed number.
    int before = RfSubject::calculated;
    // A static operation without parameters needs neither a subject nor arguments.
    c.op("Calculate")->call(nullptr, nullptr);
    EXPECT_EQ(RfSubject::calculated, before + 1);
}

TEST_F(ReflectionValues, AnOperationForEventsOnlyIsFoundByEventsAloneNotByNameCallsOrDelayedCalls) {
    const ClassInfo& c = subject->classInfo();
    EXPECT_EQ(c.op("jump"), nullptr) << "what buttons, scripts and delayed calls look up";
    const OpInfo* op = c.eventOp("jump");
    ASSERT_NE(op, nullptr);
    EXPECT_TRUE(op->eventsOnly);
    EXPECT_FALSE(c.eventOp("Shout")->eventsOnly) << "eventOp finds the others too";
    op->call(subject, nullptr);
    EXPECT_EQ(subject->jumps, 1);

    world.setLogToStderr(false);
    // No frame runs before the next check, so an accepted call would still be pending there.
    subject->invoke("jump", 0);
    EXPECT_FALSE(subject->isInvoking("jump")) << "a delayed call of it is refused with a log line";
}

}  // namespace

namespace {

// A ray is a record of the core: a component may keep one as a field (an aim).
TEST(Reflection, ARayIsARecordOfOriginAndDirection) {
    Registry::get().classes();  // records get their members once the registry is complete
    const TypeDesc* t = typeOf<Ray>();
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->kind, Kind::Record);
    std::vector<std::string> names;
    // The comparison below includes the order: origin must come before direction.
    for (const FieldInfo& f : t->fields) names.push_back(f.name);
    EXPECT_EQ(names, (std::vector<std::string>{"origin", "direction"}));
    Ray r;
    JsonValue v;
    JsonError e;
    ASSERT_TRUE(parseJson(R"({"origin": [0, 1.5, 0], "direction": [0, 0, 1]})", v, e)) << e.message;
    std::string error;
    // Left without a ref function: both fields of a ray are plain vectors, so no reference needs
    // resolving.
    ValueContext ctx;
    EXPECT_TRUE(writeValue(*t, &r, v, ctx, error)) << error;
    EXPECT_EQ(r.origin, (Vec3{0, 1.5f, 0}));
    EXPECT_EQ(r.direction, (Vec3{0, 0, 1}));
}

}  // namespace
