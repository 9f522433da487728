// Script steps that drive the first-person player the way its input does:
//
//   {"teleport": "tag:Player", "to": [x, y, z]}   puts an object there (any object)
//   {"aim": "tag:key"}                             turns the view onto a target
//   {"move": [x, y], "seconds": S}                 holds the move input, then lets go
//   {"look": [yaw, pitch]}                         one relative turn, degrees
//
// docs/scripting.md describes them for QA.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "platform/content/json.h"
#include "platform/core/world.h"
#include "platform/script/script_step.h"
#include "platform/physics/first_person_controller.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/player_targets.h"

namespace ph {

namespace {

using Status = StepAction::Status;
constexpr float kDeg = std::numbers::pi_v<float> / 180.0f;

// --- parsing ------------------------------------------------------------------------------

// [n, n] or [n, n, n]: `count` numbers finite as floats (1e308 is a double but inf
// once stored, and would reach the world before anything refused it).
bool numbers(const JsonValue& v, size_t count, float* out) {
    if (!v.isArray() || v.size() != count) return false;
    for (size_t i = 0; i < count; ++i) {
        const JsonValue& n = v.items()[i];
        if (!n.isNumber() || !std::isfinite(float(n.asNumber()))) return false;
        out[i] = float(n.asNumber());
    }
    return true;
}

// --- running --------------------------------------------------------------------------------

// Turns the player's view now, through its input, as the input step would.
void turnNow(World& w, FirstPersonController& fpc, Vec2 degrees) {
    fpc.input().addLook(degrees);
    if (Physics* p = w.service<Physics>()) p->world().turn(fpc);
}

// --- teleport ---------------------------------------------------------------------------------

class TeleportStep : public StepAction {
public:
    std::string target;
    Vec3 to;

    Status run(StepRun& r) const override {
        Object* o = nullptr;
        if (std::string why = oneObject(r.world(), target, o); !why.empty()) return r.fail(why);
        o->setPosition(to);
        return Status::Done;
    }
};

std::unique_ptr<StepAction> parseTeleport(StepParse& p) {
    if (!isTargetText(p.value())) return p.error(p.value(), "teleport takes \"tag:NAME\" or \"path:A/B\"; got " + p.value().dump());
    const JsonValue* to = p.step().find("to");
    float xyz[3];
    if (!to) return p.error(p.step(), "teleport needs \"to\": [x, y, z] in metres");
    if (!numbers(*to, 3, xyz)) return p.error(*to, "teleport \"to\" is [x, y, z], three finite numbers in metres; got " + to->dump());
    auto step = std::make_unique<TeleportStep>();
    step->target = p.value().asString();
    step->to = {xyz[0], xyz[1], xyz[2]};
    return step;
}

// --- aim ----------------------------------------------------------------------------------------

class AimStep : public StepAction {
public:
    std::string target;

    Status run(StepRun& r) const override {
        World& w = r.world();
        FirstPersonController* fpc = scriptPlayer(w);
        if (!fpc) return r.fail(kNoScriptPlayer);
        Object* o = nullptr;
        if (std::string why = oneObject(w, target, o); !why.empty()) return r.fail(why);
        turnNow(w, *fpc, turnToward(*fpc, aimPoint(*o)));
        return Status::Done;
    }

    // The look (yaw, pitch; degrees) that puts `point` on the centre ray. The ray runs
    // from the camera along its forward axis; the camera turns with the body, so the
    // eye moves with the yaw when it sits off the body's axis: settle it in a few rounds.
    static Vec2 turnToward(const FirstPersonController& fpc, Vec3 point) {
        const Object& body = fpc.object();
        const Camera* cam = fpc.viewCamera();
        const Object& eyeObj = cam ? cam->object() : body;
        const Vec3 pivot = body.position();
        const Vec3 eye0 = eyeObj.position();
        const Vec3 f = eyeObj.forward();
        const float yaw0 = std::atan2(f.x, f.z) / kDeg;
        const float pitch0 = std::asin(std::clamp(f.y, -1.0f, 1.0f)) / kDeg;
        float dyaw = 0, pitch = pitch0;
        for (int i = 0; i < 4; ++i) {
            const Vec3 eye = pivot + Quat::euler({0, dyaw, 0}) * (eye0 - pivot);
            const Vec3 d = point - eye;
            const float flat = std::sqrt(d.x * d.x + d.z * d.z);
            if (flat < 1e-6f && std::fabs(d.y) < 1e-6f) break;
            dyaw = std::remainder(std::atan2(d.x, d.z) / kDeg - yaw0, 360.0f);
            pitch = std::atan2(d.y, flat) / kDeg;
        }
        return {dyaw, pitch - pitch0};
    }
};

std::unique_ptr<StepAction> parseAim(StepParse& p) {
    if (!isTargetText(p.value())) return p.error(p.value(), "aim takes \"tag:NAME\" or \"path:A/B\"; got " + p.value().dump());
    auto step = std::make_unique<AimStep>();
    step->target = p.value().asString();
    return step;
}

// --- move ---------------------------------------------------------------------------------------

class MoveStep : public StepAction {
public:
    Vec2 move;
    int64_t frames = 0;  // the seconds, in frames of the fixed step

    Status run(StepRun& r) const override {
        FirstPersonController* fpc = scriptPlayer(r.world());
        if (!fpc) return r.fail(kNoScriptPlayer);
        const bool over = r.world().time().frame >= r.startFrame() + uint64_t(frames);
        fpc->input().setMove(over ? Vec2{} : move);
        return over ? Status::Done : Status::Wait;
    }
};

std::unique_ptr<StepAction> parseMove(StepParse& p) {
    float xy[2];
    if (!numbers(p.value(), 2, xy) || std::fabs(xy[0]) > 1 || std::fabs(xy[1]) > 1)
        return p.error(p.value(), "move takes [x, y], each -1 to 1 (x right, y forward); got " + p.value().dump());
    const JsonValue* s = p.step().find("seconds");
    if (!s) return p.error(p.step(), "move needs \"seconds\": how long the input is held");
    if (!s->isNumber() || !(s->asNumber() >= 0) || !(s->asNumber() * p.fps() < 9e15))
        return p.error(*s, "move \"seconds\" is a number >= 0; got " + s->dump());
    auto step = std::make_unique<MoveStep>();
    step->move = {xy[0], xy[1]};
    step->frames = std::llround(s->asNumber() * p.fps());  // as a seconds step counts them
    p.setLabel("move " + p.value().dump());
    return step;
}

// --- look ---------------------------------------------------------------------------------------

class LookStep : public StepAction {
public:
    Vec2 degrees;

    Status run(StepRun& r) const override {
        FirstPersonController* fpc = scriptPlayer(r.world());
        if (!fpc) return r.fail(kNoScriptPlayer);
        turnNow(r.world(), *fpc, degrees);
        return Status::Done;
    }
};

std::unique_ptr<StepAction> parseLook(StepParse& p) {
    float yp[2];
    if (!numbers(p.value(), 2, yp))
        return p.error(p.value(), "look takes [yaw, pitch], finite degrees (yaw toward +x from +z, pitch up); got " + p.value().dump());
    auto step = std::make_unique<LookStep>();
    step->degrees = {yp[0], yp[1]};
    p.setLabel("look " + p.value().dump());
    return step;
}

}  // namespace

PH_SCRIPT_STEP("teleport", &parseTeleport, {"to"});
PH_SCRIPT_STEP("aim", &parseAim);
PH_SCRIPT_STEP("move", &parseMove, {"seconds"});
PH_SCRIPT_STEP("look", &parseLook);

}  // namespace ph
