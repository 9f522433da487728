/*
 * Turns a controller's JSON text into ControllerData and samples its float curves. parseController
 * builds the data in a local through Reader, and hands it over only when no fault was found.
 * Reading goes in an order that lets names become indices: parameters, then state names, then
 * state bodies, then anyState and defaultState. Most faults do not stop the reading, so one pass
 * can report several.
 */
#include "platform/anim/controller_data.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/anim_assets.h"
#include "platform/anim/file_faults.h"
#include "platform/content/json.h"
#include "platform/content/scene_check.h"

namespace ph {

// These are the same words a file writes as a parameter's "type", so fault messages match what the
// author typed. The last return covers a value outside the enum.
const char* paramTypeName(ParamType t) {
    switch (t) {
        case ParamType::Bool: return "bool";
        case ParamType::Float: return "float";
        case ParamType::Trigger: return "trigger";
    }
    return "?";
}

// The cursor remembers the segment found last time, so a value that moves little between calls
// needs no search. The caller keeps one cursor per use of a curve; the curve itself stays const.
float FloatCurve::sample(float x, uint32_t& cursor) const {
    const size_t n = at.size();
    if (n == 0) return 0;
    if (n == 1 || x <= at[0]) return values[0];
    if (x >= at[n - 1]) return values[n - 1];
    // A cursor past the last segment restarts at 0 instead of indexing beyond the keys.
    uint32_t i = cursor < n - 1 ? cursor : 0;
    // Segments include their left key and exclude the right one, so a finite x between the end
    // keys belongs to exactly one.
    if (!(at[i] <= x && x < at[i + 1])) {
        // Tries the next segment before the binary search, which suits time running forward. The
        // search takes the last key not above x: for keys 0, 1, 3 and x = 2 it finds key 3 at
        // index 2, less one gives segment 1.
        if (i + 2 <= n - 1 && at[i + 1] <= x && x < at[i + 2]) ++i;
        else i = uint32_t(std::upper_bound(at.begin(), at.end(), x) - at.begin() - 1);
    }
    cursor = i;
    // Keys are strictly ascending, so the divisor is not 0. Between keys 1 and 3 with values 10
    // and 20, x = 2 gives u = 0.5 and a result of 15.
    float u = (x - at[i]) / (at[i + 1] - at[i]);
    return values[i] + (values[i + 1] - values[i]) * u;
}

int ControllerData::parameterIndex(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return int(i);
    return -1;
}

// A state that had a naming fault keeps an empty name, so a search for an empty name can find it.
// The callers that read names from a file therefore reject empty ones separately.
int ControllerData::stateIndex(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return int(i);
    return -1;
}

namespace {

// Serves one parse: it keeps a reference to the resolver, so it must not outlive the call that
// made it. Its read methods report faults and mostly carry on, while read decides at the end
// whether the result counts.
class Reader {
public:
    Reader(const std::string& file, const AssetResolver& resolve, std::vector<std::string>& errors)
        : faults(file, errors), resolve_(resolve) {}

    // Public so that parseController can report syntax faults, found before read runs, through the
    // same list.
    FileFaults faults;

    bool read(const JsonValue& doc, ControllerData& c) {
        c.file = faults.file();
        faults.knownKeys(doc, {"parameters", "states", "defaultState", "anyState"}, "a controller");
        // Parameters come first because conditions and curves look them up by name.
        if (const JsonValue* ps = doc.find("parameters")) readParameters(*ps, c);
        const JsonValue* ss = doc.find("states");
        if (!ss || !ss->isArray() || ss->size() == 0) {
            faults.at(ss ? *ss : doc, "\"states\" is a list of at least one state { \"name\": ..., \"clip\": ... }");
            // Without states no transition or default could resolve, so going on would only add
            // follow-on faults.
            return false;
        }
        // Names first: transitions may go to a state further down.
        for (size_t i = 0; i < ss->size(); ++i) {
            const JsonValue& s = ss->items()[i];
            ControllerState st;
            st.line = s.line;
            const JsonValue* name = s.isObject() ? s.find("name") : nullptr;
            if (!name || !name->isString() || name->asString().empty()) {
                faults.at(name ? *name : s, "states[" + std::to_string(i) + "]: a state has a \"name\"");
            } else if (c.stateIndex(name->asString()) >= 0) {
                faults.at(*name, "states[" + std::to_string(i) + "]: a second state named \"" + name->asString() + "\"");
            } else {
                st.name = name->asString();
            }
            // Pushed even when its name was faulty, so that c.states[i] stays in step with item i
            // of the file for the second pass.
            c.states.push_back(std::move(st));
        }
        // The list of states no longer grows here, so the reference to c.states[i] stays valid
        // while its body is read.
        for (size_t i = 0; i < ss->size(); ++i) readState(ss->items()[i], i, c.states[i], c);
        if (const JsonValue* any = doc.find("anyState")) readTransitions(*any, "anyState", c.anyState, c);
        // When the key is absent the index stays 0, the first state in the file.
        if (const JsonValue* d = doc.find("defaultState")) {
            int index = d->isString() ? c.stateIndex(d->asString()) : -1;
            // The index test comes first: a value that is not a string has -1, so asString is not
            // reached for it in this test.
            if (index < 0 || d->asString().empty())
                faults.at(*d, "defaultState: no state " + d->dump() + didYouMean(d->isString() ? d->asString() : "", stateNames(c)) +
                                  " (states: " + nameList(stateNames(c)) + ")");
            else c.defaultState = index;
        }
        return !faults.any();
    }

private:
    const AssetResolver& resolve_;

    // Leaves out states without a name, so that the lists and suggestions in messages offer only
    // names that can be written.
    static std::vector<std::string> stateNames(const ControllerData& c) {
        std::vector<std::string> out;
        for (auto& s : c.states)
            if (!s.name.empty()) out.push_back(s.name);
        return out;
    }
    static std::vector<std::string> parameterNames(const ControllerData& c) {
        std::vector<std::string> out;
        for (auto& p : c.parameters) out.push_back(p.name);
        return out;
    }

    // Unlike a state, a parameter with a bad name or type is dropped. Indices therefore follow the
    // accepted entries, not positions in the file, and a condition that names a dropped one gets a
    // fault of its own.
    void readParameters(const JsonValue& ps, ControllerData& c) {
        if (!ps.isArray()) {
            faults.at(ps, "\"parameters\" is a list of { \"name\": ..., \"type\": \"bool\" | \"float\" | \"trigger\" }");
            return;
        }
        for (size_t i = 0; i < ps.size(); ++i) {
            const JsonValue& p = ps.items()[i];
            const std::string at = "parameters[" + std::to_string(i) + "]";
            if (!faults.entry(p, at, "a parameter", "{ \"name\": ..., \"type\": \"bool\" | \"float\" | \"trigger\" }",
                              {"name", "type", "default"}))
                continue;
            ParamDecl d;
            d.line = p.line;
            const JsonValue* name = p.find("name");
            const JsonValue* type = p.find("type");
            if (!name || !name->isString() || name->asString().empty()) {
                faults.at(name ? *name : p, at + ": a parameter has a \"name\"");
                continue;
            }
            d.name = name->asString();
            if (c.parameterIndex(d.name) >= 0) {
                faults.at(*name, at + ": a second parameter named \"" + d.name + "\"");
                continue;
            }
            // A missing type, or one that is not a string, becomes an empty word that matches none
            // of the three and ends in the fault below.
            std::string t = type && type->isString() ? type->asString() : std::string();
            if (t == "bool") d.type = ParamType::Bool;
            else if (t == "float") d.type = ParamType::Float;
            else if (t == "trigger") d.type = ParamType::Trigger;
            else {
                faults.at(type ? *type : p, at + " \"" + d.name + "\": \"type\" is \"bool\", \"float\" or \"trigger\"; got " +
                                                 (type ? type->dump() : "nothing"));
                continue;
            }
            if (const JsonValue* v = p.find("default")) {
                // A bool is stored as 1 or 0 because initial is a float for all types. The float
                // branch has an empty body because finiteFloat has already written the value. A
                // trigger matches neither branch, so giving it a default is a fault.
                if (d.type == ParamType::Bool && v->isBool()) d.initial = v->asBool() ? 1.0f : 0.0f;
                else if (d.type == ParamType::Float && finiteFloat(*v, d.initial)) {
                } else
                    faults.at(*v, at + " \"" + d.name + "\": \"default\" of a " + paramTypeName(d.type) +
                                      (d.type == ParamType::Trigger ? " cannot be given: a trigger starts clear"
                                       : d.type == ParamType::Bool ? " is true or false; got " + v->dump()
                                                                   : " is a finite number; got " + v->dump()));
            }
            // A parameter with a bad default is still added, so that uses of it elsewhere resolve
            // and do not raise further faults.
            c.parameters.push_back(std::move(d));
        }
    }

    // A parameter of `type` by the name written at `v`; -1 (and a fault) otherwise.
    int parameterAt(const JsonValue* v, const JsonValue& owner, const std::string& at, const ControllerData& c,
                    std::initializer_list<ParamType> types) {
        // A missing name has no place of its own in the file, so its fault is reported at the
        // owning entry.
        if (!v || !v->isString()) {
            faults.at(v ? *v : owner, at + ": \"parameter\" names a declared parameter");
            return -1;
        }
        int index = c.parameterIndex(v->asString());
        if (index < 0) {
            faults.at(*v, at + ": no parameter \"" + v->asString() + "\" is declared" + didYouMean(v->asString(), parameterNames(c)) +
                              " (parameters: " + (c.parameters.empty() ? std::string("none") : nameList(parameterNames(c))) + ")");
            return -1;
        }
        ParamType t = c.parameters[size_t(index)].type;
        // Conditions accept all three types and curves pass only Float, so this refuses, for
        // example, a curve that writes a bool.
        if (std::find(types.begin(), types.end(), t) == types.end()) {
            std::string wanted;
            for (ParamType w : types) wanted += std::string(wanted.empty() ? "" : " or ") + paramTypeName(w);
            faults.at(*v, at + ": \"" + v->asString() + "\" is a " + paramTypeName(t) + " parameter; this takes a " + wanted);
            return -1;
        }
        return index;
    }

    // Adds a condition to tr only when it is wholly valid; each early return leaves the list as it
    // was. The parameter's declared type decides which keys may appear, so the parameter is
    // resolved first.
    void readCondition(const JsonValue& cv, const std::string& at, Transition& tr, const ControllerData& c) {
        if (!faults.entry(cv, at, "a condition",
                          "{ \"parameter\": \"Open\", \"is\": true }, { \"parameter\": \"speed\", \"above\": 0.1 } (or "
                          "\"below\") or { \"parameter\": \"Attack\" } for a trigger",
                          {"parameter", "is", "above", "below"}))
            return;
        int p = parameterAt(cv.find("parameter"), cv, at, c, {ParamType::Bool, ParamType::Float, ParamType::Trigger});
        if (p < 0) return;
        const ParamDecl& d = c.parameters[size_t(p)];
        const JsonValue* is = cv.find("is");
        const JsonValue* above = cv.find("above");
        const JsonValue* below = cv.find("below");
        Condition cond;
        cond.parameter = p;
        const std::string who = at + " on \"" + d.name + "\"";
        switch (d.type) {
            case ParamType::Bool:
                // "is" must be present and boolean; above or below beside it is refused rather
                // than ignored.
                if (!is || !is->isBool() || above || below) {
                    faults.at(cv, who + ": a bool's condition is \"is\": true or \"is\": false");
                    return;
                }
                cond.kind = is->asBool() ? ConditionKind::IsTrue : ConditionKind::IsFalse;
                break;
            case ParamType::Float: {
                // Takes whichever bound is written. { "parameter": "speed", "above": 0.1 } becomes
                // kind Above with threshold 0.1, while both bounds, or neither, are a fault.
                const JsonValue* v = above ? above : below;
                if (is || (above && below) || !v || !finiteFloat(*v, cond.threshold)) {
                    faults.at(cv, who + ": a float's condition is \"above\": N or \"below\": N, one of them, a finite number");
                    return;
                }
                cond.kind = above ? ConditionKind::Above : ConditionKind::Below;
                break;
            }
            case ParamType::Trigger:
                // A trigger has no value to compare, so a key beside the parameter is refused.
                if (is || above || below) {
                    faults.at(cv, who + ": a trigger's condition is the parameter alone: { \"parameter\": \"" + d.name + "\" }");
                    return;
                }
                cond.kind = ConditionKind::Set;
                break;
        }
        tr.conditions.push_back(cond);
    }

    // Reads both a state's own list and anyState; owner is only the label that faults begin with.
    // File order is kept, because transitions are tried in that order.
    void readTransitions(const JsonValue& ts, const std::string& owner, std::vector<Transition>& out, const ControllerData& c) {
        if (!ts.isArray()) {
            faults.at(ts, owner + ": transitions are a list of { \"to\": \"State\", \"conditions\": [...], \"duration\": s }");
            return;
        }
        for (size_t i = 0; i < ts.size(); ++i) {
            const JsonValue& tv = ts.items()[i];
            const std::string at = owner + "[" + std::to_string(i) + "]";
            if (!faults.entry(tv, at, "a transition", "{ \"to\": \"State\", \"conditions\": [...], \"duration\": s }",
                              {"to", "conditions", "duration", "exitTime"}))
                continue;
            Transition tr;
            tr.line = tv.line;
            const JsonValue* to = tv.find("to");
            tr.to = to && to->isString() ? c.stateIndex(to->asString()) : -1;
            // A missing or non-string "to" already gave -1, so the second test, which reads the
            // pointer, runs only for a string. It is needed because an empty name could match a
            // state whose own name was faulty.
            if (tr.to < 0 || to->asString().empty()) {
                std::string wanted = to && to->isString() ? to->asString() : std::string();
                faults.at(to ? *to : tv, at + ": goes to no state " + (to ? to->dump() : std::string("(write \"to\")")) +
                                             didYouMean(wanted, stateNames(c)) + " (states: " + nameList(stateNames(c)) + ")");
            }
            size_t before = tr.conditions.size();
            const JsonValue* conds = tv.find("conditions");
            if (conds && !conds->isArray()) faults.at(*conds, at + ": \"conditions\" is a list of conditions");
            else if (conds)
                for (size_t k = 0; k < conds->size(); ++k)
                    readCondition(conds->items()[k], at + ".conditions[" + std::to_string(k) + "]", tr, c);
            bool condsGood = !conds || tr.conditions.size() - before == conds->size();
            // Without the key the duration stays 0 and the transition switches at once.
            if (const JsonValue* d = tv.find("duration"))
                if (!finiteFloat(*d, tr.duration) || tr.duration < 0)
                    faults.at(*d, at + ": \"duration\" is a finite number of s >= 0; got " + d->dump());
            // Without the key the value stays -1, which means the transition may fire at any time.
            // A negative number is therefore refused in a file: it would read as having no exit
            // time.
            const JsonValue* exit = tv.find("exitTime");
            if (exit && (!finiteFloat(*exit, tr.exitTime) || tr.exitTime < 0))
                faults.at(*exit, at + ": \"exitTime\" is a finite number of s >= 0 of the state's time; got " + exit->dump());
            // An empty condition list holds at all times, so only an exit time could delay such a
            // transition. "conditions": [] with "exitTime": 0.5 passes; the same list alone is a
            // fault.
            if (condsGood && (!conds || conds->size() == 0) && !exit)
                faults.at(tv, at + ": has neither conditions nor an exit time, so it would fire at once every time; give it one");
            // Kept even with faults; they are already recorded and make read reject the whole
            // controller.
            out.push_back(std::move(tr));
        }
    }

    void readCurve(const JsonValue& cv, const std::string& at, ControllerState& st, const ControllerData& c) {
        if (!faults.entry(cv, at, "a curve", "{ \"parameter\": \"speed\", \"keys\": [ { \"at\": 0, \"value\": 0 }, ... ] }",
                          {"parameter", "over", "keys"}))
            return;
        FloatCurve fc;
        fc.line = cv.line;
        // A parameter that does not resolve gives -1, and reading goes on so that faults in the
        // keys are reported too.
        fc.parameter = parameterAt(cv.find("parameter"), cv, at, c, {ParamType::Float});
        // Without "over" the index stays -1 and the curve runs on clip time.
        if (const JsonValue* over = cv.find("over")) fc.over = parameterAt(over, cv, at + ".over", c, {ParamType::Float});
        const JsonValue* keys = cv.find("keys");
        if (!keys || !keys->isArray() || keys->size() == 0) {
            faults.at(keys ? *keys : cv, at + ": \"keys\" is a list of at least one { \"at\": x, \"value\": v }");
            return;
        }
        for (size_t k = 0; k < keys->size(); ++k) {
            const JsonValue& kv = keys->items()[k];
            const std::string key = at + ".keys[" + std::to_string(k) + "]";
            float x = 0, v = 0;
            if (!faults.entry(kv, key, "a curve key", "{ \"at\": x, \"value\": v }", {"at", "value"})) continue;
            const JsonValue* xv = kv.find("at");
            const JsonValue* vv = kv.find("value");
            if (!xv || !vv || !finiteFloat(*xv, x) || !finiteFloat(*vv, v)) {
                faults.at(kv, key + ": a key is { \"at\": x, \"value\": v }, both finite numbers; got " + kv.dump());
                continue;
            }
            // Equal positions are refused too, since sample divides by the gap between neighbours.
            // The comparison is with the last accepted key: in 0, 2, 1, 3 the 1 is dropped and 3
            // is then compared with 2.
            if (!fc.at.empty() && !(x > fc.at.back())) {
                faults.at(kv, key + " at " + xv->dump() + " is not after the key before it; keys go in order, one per \"at\"");
                continue;
            }
            fc.at.push_back(x);
            fc.values.push_back(v);
        }
        // Checked before the curve is added, so it is not compared with itself. Two curves writing
        // one parameter in the same state would overwrite each other each step; different states
        // may each write it.
        if (fc.parameter >= 0) {
            for (auto& other : st.curves)
                if (other.parameter == fc.parameter)
                    faults.at(cv, at + ": a second curve writing \"" + c.parameters[size_t(fc.parameter)].name + "\" in this state");
            st.curves.push_back(std::move(fc));
        }
    }

    // Fills in the body of a state whose name and line were set by the first pass. st is an
    // element of c.states, and c is const here, so the list cannot be resized under it.
    void readState(const JsonValue& s, size_t index, ControllerState& st, const ControllerData& c) {
        // Labels faults by position and, where there is one, by name, such as states[1] "Open".
        const std::string at = "states[" + std::to_string(index) + "]" +
                               (st.name.empty() ? std::string() : " \"" + st.name + "\"");
        if (!faults.entry(s, at, "a state", "{ \"name\": ..., \"clip\": \"anim/Name\", \"transitions\": [...] }",
                          {"name", "clip", "curves", "transitions"}))
            return;
        // An absent clip and an explicit null mean the same: the pointer stays null and the state
        // poses nothing. A name that does not resolve is a fault instead, with the resolver's own
        // message when it gave one.
        if (const JsonValue* clip = s.find("clip"); clip && !clip->isNull()) {
            std::string error;
            if (!clip->isString()) faults.at(*clip, at + ": \"clip\" names an animation clip (\"anim/DoorSwing\") or is null; got " + clip->dump());
            else if (!(st.clip = resolve_ ? resolve_(clip->asString(), kAnimationClip, error) : nullptr))
                faults.at(*clip, at + ": " + (error.empty() ? "no animation clip \"" + clip->asString() + "\"" : error));
        }
        if (const JsonValue* curves = s.find("curves")) {
            if (!curves->isArray()) faults.at(*curves, at + ": \"curves\" is a list of curves");
            else
                for (size_t i = 0; i < curves->size(); ++i)
                    readCurve(curves->items()[i], at + ".curves[" + std::to_string(i) + "]", st, c);
        }
        // A transition may name a state further down, because the first pass has already entered
        // the names.
        if (const JsonValue* ts = s.find("transitions")) readTransitions(*ts, at + ".transitions", st.transitions, c);
    }
};

}  // namespace

bool parseController(std::string_view text, const std::string& file, const AssetResolver& resolve, ControllerData& out,
                     std::vector<std::string>& errors) {
    Reader r(file, resolve, errors);
    JsonValue doc;
    JsonError je;
    if (!parseJson(text, doc, je)) {
        // There is no document to point at yet, so the line comes from the parser's error.
        r.faults.at(je.line, je.message);
        return false;
    }
    if (!doc.isObject()) {
        r.faults.at(doc, "a controller is an object: { \"parameters\": [...], \"states\": [...], \"defaultState\": ... }");
        return false;
    }
    // Built apart from out and moved over only on success, so a failed reload leaves the caller's
    // earlier controller whole.
    ControllerData c;
    if (!r.read(doc, c)) return false;
    out = std::move(c);
    return true;
}

}  // namespace ph
