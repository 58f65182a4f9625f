/*
 * Plays JSON-described animation on a game object: a controller is a state machine whose states
 * hold clips, and a clip holds float curves, string curves and timed events. Loading goes through
 * Reader, which records the first problem, and the results are cached by path. Each Update calls
 * Evaluate, which advances the state's time, fires the events passed, writes the curves' values to
 * the object and then tries one transition. Event handlers are arbitrary code that may destroy the
 * object or switch its state, so the steps after them check a life token first.
 */
#include "engine/render/Animator.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Engine {

BR_REGISTER_COMPONENT(Engine::Animator)

namespace {

// Problems in the data would come up again every frame, so each distinct text is logged once per
// process.
void ReportOnce(const std::string& message) {
    static std::unordered_set<std::string> seen;
    if (seen.insert(message).second) Log::Error(message);
}

using nlohmann::json;

// Parse helpers that record the first problem with its JSON place.
struct Reader {
    std::string source;
    std::string error;
    // Later problems are often consequences of the first, so only the first is kept. It reads like
    // "door.json: /states/0/name: is missing". An empty `error` is the sign that parsing
    // succeeded.
    bool Fail(const std::string& where, const std::string& what) {
        if (error.empty()) error = source + ": " + where + ": " + what;
        return false;
    }
    // A missing key quietly gives `def`; a key of the wrong type gives `def` too but records a
    // problem. On a value that is no object contains() is false, so it behaves as if the key were
    // missing.
    float Num(const json& j, const char* key, float def, const std::string& where) {
        if (!j.contains(key)) return def;
        if (!j[key].is_number()) {
            Fail(where + "/" + key, "must be a number");
            return def;
        }
        return j[key].get<float>();
    }
    bool Bool(const json& j, const char* key, bool def, const std::string& where) {
        if (!j.contains(key)) return def;
        if (!j[key].is_boolean()) {
            Fail(where + "/" + key, "must be true or false");
            return def;
        }
        return j[key].get<bool>();
    }
    // Empty text stands for missing, wrong and truly empty alike; only r.error tells them apart.
    std::string Str(const json& j, const char* key, const std::string& where, bool required) {
        if (!j.contains(key)) {
            if (required) Fail(where + "/" + key, "is missing");
            return {};
        }
        if (!j[key].is_string()) {
            Fail(where + "/" + key, "must be text");
            return {};
        }
        return j[key].get<std::string>();
    }
};

// Always returns a clip, never null, even for bad input; callers must look at r.error to know
// whether it is usable. `where` is empty for a clip in its own file and like "/states/2/clip" for
// one written inside a controller, so that messages give the full place.
std::shared_ptr<AnimationClip> ParseClip(const json& j, Reader& r, const std::string& where) {
    auto clip = std::make_shared<AnimationClip>();
    if (!j.is_object()) {
        r.Fail(where, "a clip must be an object");
        return clip;
    }
    // A negative length is raised to 0, which the code elsewhere treats as a clip without
    // duration.
    clip->length = std::max(0.0f, r.Num(j, "length", 0, where));
    clip->loop = r.Bool(j, "loop", false, where);
    if (j.contains("curves") && j["curves"].is_array()) {
        for (size_t i = 0; i < j["curves"].size(); ++i) {
            const json& c = j["curves"][i];
            std::string w = where + "/curves/" + std::to_string(i);
            AnimationClip::Curve curve;
            curve.path = r.Str(c, "path", w, false);
            curve.property = r.Str(c, "property", w, true);
            curve.stepped = r.Bool(c, "stepped", false, w);
            if (c.contains("keys") && c["keys"].is_array()) {
                for (auto& k : c["keys"]) {
                    if (k.is_array() && k.size() == 2 && k[0].is_number() && k[1].is_number())
                        curve.keys.emplace_back(k[0].get<float>(), k[1].get<float>());
                    else
                        r.Fail(w + "/keys", "each key must be [time, value]");
                }
            }
            if (curve.keys.empty()) r.Fail(w + "/keys", "needs at least one key");
            // Curve::Evaluate searches by halves and needs ascending times; the file may list keys
            // in any order.
            std::sort(curve.keys.begin(), curve.keys.end(),
                      [](auto& a, auto& b) { return a.first < b.first; });
            clip->curves.push_back(std::move(curve));
        }
    }
    if (j.contains("sprites") && j["sprites"].is_array()) {
        for (size_t i = 0; i < j["sprites"].size(); ++i) {
            const json& c = j["sprites"][i];
            std::string w = where + "/sprites/" + std::to_string(i);
            AnimationClip::StringCurve curve;
            curve.path = r.Str(c, "path", w, false);
            curve.property = r.Str(c, "property", w, false);
            // Sprites are the usual case, so their property may be left out.
            if (curve.property.empty()) curve.property = "SpriteRenderer.sprite";
            if (c.contains("keys") && c["keys"].is_array()) {
                for (auto& k : c["keys"]) {
                    if (k.is_array() && k.size() == 2 && k[0].is_number() && k[1].is_string())
                        curve.keys.emplace_back(k[0].get<float>(), k[1].get<std::string>());
                    else
                        r.Fail(w + "/keys", "each key must be [time, \"sprite path\"]");
                }
            }
            std::sort(curve.keys.begin(), curve.keys.end(),
                      [](auto& a, auto& b) { return a.first < b.first; });
            clip->strings.push_back(std::move(curve));
        }
    }
    if (j.contains("events") && j["events"].is_array()) {
        for (size_t i = 0; i < j["events"].size(); ++i) {
            const json& e = j["events"][i];
            std::string w = where + "/events/" + std::to_string(i);
            AnimationClip::Event ev;
            ev.time = r.Num(e, "time", 0, w);
            ev.function = r.Str(e, "function", w, true);
            ev.args.stringParameter = r.Str(e, "string", w, false);
            ev.args.floatParameter = r.Num(e, "float", 0, w);
            // Read as a float and cut towards zero, so 2.7 becomes 2.
            ev.args.intParameter = static_cast<int>(r.Num(e, "int", 0, w));
            clip->events.push_back(std::move(ev));
        }
        // Stable, so events at the same time fire in the order of the file.
        std::stable_sort(clip->events.begin(), clip->events.end(),
                         [](auto& a, auto& b) { return a.time < b.time; });
    }
    return clip;
}

// Transform properties and "active" are handled here, before the registered setters, so a setter
// registered under "active" would not be reached.
void SetTransformValue(GameObject& o, const std::string& p, float v) {
    Transform& t = o.transform();
    // Changes one axis of the current vector and keeps the other two: "localPosition.x" with 3
    // turns (1, 2, 0) into (3, 2, 0). The property's last letter picks the axis; any other letter
    // leaves the vector as it was.
    auto axis = [&](Vec3 cur) -> Vec3 {
        char a = p.back();
        if (a == 'x') cur.x = v;
        if (a == 'y') cur.y = v;
        if (a == 'z') cur.z = v;
        return cur;
    };
    if (p.rfind("localPosition.", 0) == 0)
        t.SetLocalPosition(axis(t.localPosition()));
    else if (p.rfind("localScale.", 0) == 0)
        t.SetLocalScale(axis(t.localScale()));
    else if (p.rfind("localEulerAngles.", 0) == 0)
        t.SetLocalEulerAngles(axis(t.localEulerAngles()));
    else if (p == "active") {
        // A curve carries floats, so above 0.5 means active. SetActive is called only on a change,
        // not on every frame the clip plays.
        if (o.activeSelf() != (v > 0.5f)) o.SetActive(v > 0.5f);
    } else if (auto* set = AnimationBindings::FindFloat(p)) {
        (*set)(o, v);
    } else {
        ReportOnce("animation property \"" + p + "\" is unknown; skipped");
    }
}

}  // namespace

// Times outside the keys hold the first or last value; nothing is extrapolated.
float AnimationClip::Curve::Evaluate(float t) const {
    if (keys.empty()) return 0;
    if (t <= keys.front().first) return keys.front().second;
    if (t >= keys.back().first) return keys.back().second;
    // Finds the first key later than t. The two returns above leave t strictly between first and
    // last key, so `it` is neither begin nor end and it - 1 is valid.
    auto it =
        std::upper_bound(keys.begin(), keys.end(), t, [](float x, auto& k) { return x < k.first; });
    auto& b = *it;
    auto& a = *(it - 1);
    // Also guards the division below against two keys at one time.
    if (stepped || b.first <= a.first) return a.second;
    // With keys (0, 0) and (1, 10), t = 0.25 gives 2.5; stepped, the same t gives 0.
    return a.second + (b.second - a.second) * (t - a.first) / (b.first - a.first);
}

// Takes the last key at or before t, with a small tolerance for rounding. With "a" at 0 and "b" at
// 0.5, t = 0.3 gives "a" and t = 0.5 gives "b". Before the first key the first value holds; null
// means there are no keys. The pointer leads into the clip and lasts as long as it does.
const std::string* AnimationClip::StringCurve::Evaluate(float t) const {
    const std::string* out = nullptr;
    for (auto& k : keys)
        if (k.first <= t + 1e-6f) out = &k.second;
    return out ? out : (keys.empty() ? nullptr : &keys.front().second);
}

// `t` is a time within the clip; wrapping for loops is the caller's work. A curve whose object is
// not found is skipped and the rest still apply.
void AnimationClip::Apply(GameObject& root, float t) const {
    for (auto& c : curves) {
        GameObject* o = root.Find(c.path);
        if (!o) {
            ReportOnce("animation " + name + ": no object \"" + c.path + "\" under " + root.name +
                       "; skipped");
            continue;
        }
        SetTransformValue(*o, c.property, c.Evaluate(t));
    }
    for (auto& c : strings) {
        GameObject* o = root.Find(c.path);
        const std::string* v = c.Evaluate(t);
        // No report here for a missing object, unlike the float curves above.
        if (!o || !v) continue;
        if (auto* set = AnimationBindings::FindString(c.property))
            (*set)(*o, *v);
        else
            ReportOnce("animation property \"" + c.property + "\" is unknown; skipped");
    }
}

// Clips are shared between all users of a path, hence const. A failure is cached as null too, so a
// bad or missing file is read and reported once and a repaired one is not picked up in the same
// run.
std::shared_ptr<const AnimationClip> AnimationClip::Load(const std::string& path) {
    static std::unordered_map<std::string, std::shared_ptr<const AnimationClip>> cache;
    auto it = cache.find(path);
    if (it != cache.end()) return it->second;
    std::shared_ptr<AnimationClip> clip;
    if (auto text = Resources::ReadFile(path + ".json")) {
        Reader r{path + ".json", {}};
        // The last argument turns exceptions off; bad text gives a discarded value instead.
        json j = json::parse(*text, nullptr, false);
        if (j.is_discarded())
            r.Fail("/", "not valid JSON");
        else
            clip = ParseClip(j, r, "");
        if (!r.error.empty()) {
            Log::Error(r.error);
            // One problem rejects the whole clip, so no half-read animation plays.
            clip = nullptr;
        }
    } else {
        ReportOnce("animation clip " + path + ": not found");
    }
    if (clip) clip->name = path;
    cache[path] = clip;
    return clip;
}

// ---- controller ----

int AnimatorController::FindState(const std::string& name) const {
    // With duplicate names the first state wins. -1 means none.
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

// The index also addresses Animator::params_, which is filled in the same order.
int AnimatorController::FindParameter(const std::string& name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

// Reads in dependency order: parameters, then all state names, then clips and transitions, which
// refer to both by index. Returns null with the first problem in *error, which may itself be null.
std::shared_ptr<AnimatorController> AnimatorController::Parse(const std::string& text,
                                                              const std::string& source,
                                                              std::string* error) {
    Reader r{source, {}};
    json j = json::parse(text, nullptr, false);
    auto c = std::make_shared<AnimatorController>();
    c->source = source;
    // The single way out: any recorded problem turns the result into null.
    auto done = [&]() -> std::shared_ptr<AnimatorController> {
        if (r.error.empty()) return c;
        if (error) *error = r.error;
        return nullptr;
    };
    if (j.is_discarded() || !j.is_object()) {
        r.Fail("/", "not valid JSON");
        return done();
    }
    if (j.contains("parameters") && j["parameters"].is_array())
        for (size_t i = 0; i < j["parameters"].size(); ++i) {
            const json& p = j["parameters"][i];
            std::string w = "/parameters/" + std::to_string(i);
            Parameter par;
            par.name = r.Str(p, "name", w, true);
            std::string type = r.Str(p, "type", w, true);
            if (type == "trigger")
                par.type = ParamType::Trigger;
            else if (type == "bool")
                par.type = ParamType::Bool;
            else if (type == "int")
                par.type = ParamType::Int;
            else if (type == "float")
                par.type = ParamType::Float;
            else
                r.Fail(w + "/type", "must be trigger, bool, int or float");
            // Every parameter type is stored as a float, so true becomes 1 and false 0.
            if (p.contains("default") && p["default"].is_boolean())
                par.defaultValue = p["default"].get<bool>() ? 1.0f : 0.0f;
            else
                par.defaultValue = r.Num(p, "default", 0, w);
            c->parameters.push_back(par);
        }
    if (!j.contains("states") || !j["states"].is_array() || j["states"].empty()) {
        r.Fail("/states", "needs at least one state");
        return done();
    }
    // Names first, so that a transition can lead to a state listed later. One entry is pushed for
    // each JSON element, even a faulty one, to keep the indices in step with the second loop.
    for (auto& s : j["states"]) {
        State st;
        st.name = s.is_object() && s.contains("name") && s["name"].is_string()
                      ? s["name"].get<std::string>()
                      : "";
        c->states.push_back(std::move(st));
    }
    auto readTransitions = [&](const json& arr, const std::string& w,
                               std::vector<Transition>& out) {
        if (!arr.is_array()) {
            r.Fail(w, "must be a list of transitions");
            return;
        }
        for (size_t i = 0; i < arr.size(); ++i) {
            const json& t = arr[i];
            std::string tw = w + "/" + std::to_string(i);
            Transition tr;
            std::string to = r.Str(t, "to", tw, true);
            tr.to = c->FindState(to);
            // An empty name was already reported by Str.
            if (tr.to < 0 && !to.empty()) r.Fail(tw + "/to", "no state named \"" + to + "\"");
            tr.hasExitTime = r.Bool(t, "hasExitTime", false, tw);
            // Exit time counts in clip lengths, so the default of 1 waits for one full run.
            tr.exitTime = r.Num(t, "exitTime", 1, tw);
            if (t.contains("conditions") && t["conditions"].is_array())
                for (size_t k = 0; k < t["conditions"].size(); ++k) {
                    const json& cj = t["conditions"][k];
                    std::string cw = tw + "/conditions/" + std::to_string(k);
                    Condition cond;
                    std::string param = r.Str(cj, "param", cw, true);
                    cond.param = c->FindParameter(param);
                    if (cond.param < 0 && !param.empty())
                        r.Fail(cw + "/param", "no parameter named \"" + param + "\"");
                    // Left out, the mode is "if", which suits triggers and bools as it needs no
                    // threshold.
                    std::string mode = cj.contains("mode") ? r.Str(cj, "mode", cw, false) : "if";
                    static const std::pair<const char*, Mode> modes[] = {
                        {"if", Mode::If},           {"ifNot", Mode::IfNot},
                        {"greater", Mode::Greater}, {"less", Mode::Less},
                        {"equals", Mode::Equals},   {"notEqual", Mode::NotEqual}};
                    bool known = false;
                    for (auto& [n, m] : modes)
                        if (mode == n) {
                            cond.mode = m;
                            known = true;
                        }
                    if (!known)
                        r.Fail(cw + "/mode",
                               "must be if, ifNot, greater, less, equals or notEqual");
                    cond.threshold = r.Num(cj, "threshold", 0, cw);
                    tr.conditions.push_back(cond);
                }
            out.push_back(std::move(tr));
        }
    };
    for (size_t i = 0; i < j["states"].size(); ++i) {
        const json& s = j["states"][i];
        std::string w = "/states/" + std::to_string(i);
        // The reference stays valid because `states` no longer grows in this loop.
        State& st = c->states[i];
        if (st.name.empty()) r.Fail(w + "/name", "is missing");
        st.speed = r.Num(s, "speed", 1, w);
        if (s.contains("clip")) {
            // Text names a clip file, shared through the cache; anything else is parsed as a clip
            // of this controller's own.
            if (s["clip"].is_string()) {
                st.clip = AnimationClip::Load(s["clip"].get<std::string>());
                if (!st.clip)
                    r.Fail(w + "/clip",
                           "clip \"" + s["clip"].get<std::string>() + "\" cannot be loaded");
            } else {
                auto clip = ParseClip(s["clip"], r, w + "/clip");
                // ParseClip never returns null, so this holds even after a problem. State "Open"
                // in door.json gets a clip called "door.json:Open", used in messages.
                clip->name = source + ":" + st.name;
                st.clip = clip;
            }
        }
        if (s.contains("transitions"))
            readTransitions(s["transitions"], w + "/transitions", st.transitions);
    }
    if (j.contains("anyState")) readTransitions(j["anyState"], "/anyState", c->anyState);
    if (j.contains("defaultState")) {
        std::string d = r.Str(j, "defaultState", "", false);
        c->defaultState = c->FindState(d);
        if (c->defaultState < 0) {
            r.Fail("/defaultState", "no state named \"" + d + "\"");
            c->defaultState = 0;
        }
    }
    return done();
}

// Works like the clip cache: one shared controller per path, with failures kept as null. Playback
// state lives in each Animator, so sharing is possible.
std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& path) {
    static std::unordered_map<std::string, std::shared_ptr<const AnimatorController>> cache;
    auto it = cache.find(path);
    if (it != cache.end()) return it->second;
    std::shared_ptr<const AnimatorController> c;
    if (auto text = Resources::ReadFile(path + ".json")) {
        std::string error;
        c = Parse(*text, path + ".json", &error);
        if (!c) Log::Error(error);
    } else {
        ReportOnce("animator controller " + path + ": not found");
    }
    cache[path] = c;
    return c;
}

// ---- the component ----

const AnimatorController* Animator::Ctrl() const {
    // A controller given to SetController takes precedence over the component's own one.
    return override_ ? override_.get() : controller.get();
}

// Playback starts afresh with default parameters. Passing null returns to the component's own
// controller.
void Animator::SetController(std::shared_ptr<const AnimatorController> c) {
    override_ = std::move(c);
    bound_ = nullptr;
    OnEnable();
}

// Restarts the state machine from its default state. Parameters are filled before Enter, because
// Enter may run event handlers that read or set them. Without a controller state_ stays -1, which
// the other methods take as "not playing".
void Animator::OnEnable() {
    const AnimatorController* c = Ctrl();
    bound_ = c;
    params_.clear();
    state_ = -1;
    if (!c) return;
    for (auto& p : c->parameters) params_.push_back(p.defaultValue);
    Enter(c->defaultState, 0);
}

float* Animator::Param(const std::string& name, bool report) {
    const AnimatorController* c = Ctrl();
    // `controller` may have been swapped since the last bind. The indices in params_ belong to
    // bound_, so it must rebind before looking anything up.
    if (c != bound_) OnEnable();
    int i = c ? c->FindParameter(name) : -1;
    if (i < 0 || static_cast<size_t>(i) >= params_.size()) {
        if (report)
            ReportOnce("animator on " + (gameObject() ? gameObject()->name : std::string("?")) +
                       ": no parameter \"" + name + "\"");
        return nullptr;
    }
    // Points into params_, so it is good only until the next rebind refills the vector.
    return &params_[static_cast<size_t>(i)];
}

const float* Animator::Param(const std::string& name) const {
    const AnimatorController* c = Ctrl();
    // A const method cannot rebind, so until that happens the getters answer false or 0.
    int i = c && c == bound_ ? c->FindParameter(name) : -1;
    return i < 0 || static_cast<size_t>(i) >= params_.size() ? nullptr
                                                             : &params_[static_cast<size_t>(i)];
}

void Animator::SetTrigger(const std::string& n) {
    // Stays 1 until a transition that tests it is taken or ResetTrigger clears it, so it is not
    // lost if no transition passes this frame.
    if (float* p = Param(n)) *p = 1;
}
void Animator::ResetTrigger(const std::string& n) {
    if (float* p = Param(n)) *p = 0;
}
void Animator::SetBool(const std::string& n, bool v) {
    if (float* p = Param(n)) *p = v ? 1.0f : 0.0f;
}
bool Animator::GetBool(const std::string& n) const {
    const float* p = Param(n);
    return p && *p != 0;
}
void Animator::SetInteger(const std::string& n, int v) {
    if (float* p = Param(n)) *p = static_cast<float>(v);
}
int Animator::GetInteger(const std::string& n) const {
    const float* p = Param(n);
    // Rounds to the nearest whole number, as the value is held as a float.
    return p ? static_cast<int>(std::lround(*p)) : 0;
}
void Animator::SetFloat(const std::string& n, float v) {
    if (float* p = Param(n)) *p = v;
}
float Animator::GetFloat(const std::string& n) const {
    const float* p = Param(n);
    return p ? *p : 0;
}

// The unnamed int is ignored. Playing the current state again restarts it, and no transition or
// condition is consulted.
void Animator::Play(const std::string& state, int, float normalizedTime) {
    const AnimatorController* c = Ctrl();
    if (c != bound_) OnEnable();
    int s = c ? c->FindState(state) : -1;
    if (s < 0) {
        ReportOnce("animator on " + gameObject()->name + ": no state \"" + state + "\"");
        return;
    }
    const auto& clip = c->states[static_cast<size_t>(s)].clip;
    // Turns a share of the clip into seconds: 0.5 of a clip 2 long enters at 1.
    Enter(s, clip ? normalizedTime * clip->length : 0);
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int) const {
    AnimatorStateInfo info;
    const AnimatorController* c = Ctrl();
    // Answers with a default-made info when nothing plays or a new controller is not bound yet.
    if (!c || state_ < 0 || c != bound_) return info;
    const auto& st = c->states[static_cast<size_t>(state_)];
    info.name = st.name;
    info.length = st.clip ? st.clip->length : 0;
    info.loop = st.clip && st.clip->loop;
    // Not wrapped for loops: 5 seconds into a looping clip of length 2 gives 2.5. A state without
    // duration counts as finished, so an exit time of 1 passes at once.
    info.normalizedTime = info.length > 0 ? time_ / info.length : 1.0f;
    return info;
}

// Needs a valid state index and a controller. state_ and time_ are set before the events fire, so
// handlers already see the new state.
void Animator::Enter(int state, float time) {
    const AnimatorController* c = Ctrl();
    state_ = state;
    time_ = time;
    const auto& st = c->states[static_cast<size_t>(state)];
    if (!st.clip) return;
    auto token = lifeToken();
    // A window of no width that includes its start: only events at exactly `time` fire, such as
    // one at 0. Later steps exclude their start, so these do not fire twice.
    FireEvents(time, time, true);
    if (token->alive && gameObject()) st.clip->Apply(*gameObject(), time);
}

// The exit time and all the conditions must hold together. Only tests; triggers are cleared when
// the transition is taken.
bool Animator::Passes(const AnimatorController::Transition& t) const {
    const AnimatorController* c = Ctrl();
    if (t.to < 0) return false;
    if (t.hasExitTime) {
        AnimatorStateInfo info = GetCurrentStateInfo();
        // The tolerance lets a clip that ended a rounding error short of 1 still count. As the
        // time is not wrapped, a looping state stays past its exit time once it has reached it.
        if (info.normalizedTime + 1e-5f < t.exitTime) return false;
    } else if (t.conditions.empty()) {
        return false;  // a transition needs a condition or an exit time
    }
    for (auto& cond : t.conditions) {
        if (cond.param < 0) return false;
        // Relies on params_ matching the controller, which Evaluate ensures before it tries
        // transitions.
        float v = params_[static_cast<size_t>(cond.param)];
        bool ok = false;
        switch (cond.mode) {
            case AnimatorController::Mode::If:
                ok = v != 0;
                break;
            case AnimatorController::Mode::IfNot:
                ok = v == 0;
                break;
            case AnimatorController::Mode::Greater:
                ok = v > cond.threshold;
                break;
            case AnimatorController::Mode::Less:
                ok = v < cond.threshold;
                break;
            case AnimatorController::Mode::Equals:
                // Compares with a tolerance, as both sides are floats; whole numbers still differ
                // clearly.
                ok = std::fabs(v - cond.threshold) < 1e-4f;
                break;
            case AnimatorController::Mode::NotEqual:
                ok = std::fabs(v - cond.threshold) >= 1e-4f;
                break;
        }
        if (!ok) return false;
    }
    (void)c;
    return true;
}

bool Animator::TryTransitions() {
    const AnimatorController* c = Ctrl();
    auto take = [&](const AnimatorController::Transition& t) {
        // Clears the triggers this transition tests, so that one SetTrigger causes one change. It
        // comes before Enter, so a trigger set again by an event handler there survives.
        for (auto& cond : t.conditions)
            if (c->parameters[static_cast<size_t>(cond.param)].type ==
                AnimatorController::ParamType::Trigger)
                params_[static_cast<size_t>(cond.param)] = 0;
        Enter(t.to, 0);
        return true;
    };
    // Any-state transitions go first, and within each list the first that passes wins. The current
    // state is left out as a target, or a bool that stays true would restart it every frame.
    for (auto& t : c->anyState)
        if (t.to != state_ && Passes(t)) return take(t);
    for (auto& t : c->states[static_cast<size_t>(state_)].transitions)
        if (Passes(t)) return take(t);
    return false;
}

// Fires the events in (from, to], or [from, to] with includeFrom. Excluding the start means that
// with steps 0 to 0.5 and 0.5 to 1, an event at 0.5 fires only in the first.
void Animator::FireEvents(float from, float to, bool includeFrom) {
    const AnimatorController* c = Ctrl();
    const auto& clip = c->states[static_cast<size_t>(state_)].clip;
    if (!clip || clip->events.empty() || !gameObject()) return;
    auto token = lifeToken();
    int state = state_;
    const float len = clip->length;
    // False tells the loops below to stop: the handler destroyed the object, left the state or
    // disabled the animator, so the remaining events no longer apply. The token comes first
    // because the members may not be read once the object is gone.
    auto fire = [&](const AnimationClip::Event& e) {
        if (AnimationEvents::Invoke(*gameObject(), e.function, e.args) == 0)
            ReportOnce("animation event \"" + e.function + "\" has no receiver on " +
                       gameObject()->name);
        return token->alive && state_ == state && isActiveAndEnabled();
    };
    if (!clip->loop || len <= 0) {
        // Events are sorted by time, so they fire in playing order.
        for (auto& e : clip->events) {
            bool after = includeFrom ? e.time >= from : e.time > from;
            if (after && e.time <= to && !fire(e)) return;
        }
        return;
    }
    // Looping: every occurrence e.time + k * length inside the window. A clip far
    // shorter than the step only fires for its last loops, so a bad length cannot stall.
    constexpr double kMaxLoops = 100;
    // k0 and k1 are the loops in which the window starts and ends. With length 2 and a window from
    // 1.5 to 4.5 they are 0 and 2; an event at 1 occurs at 1, 3 and 5, and only 3 lies inside.
    const double k1 = std::floor(static_cast<double>(to) / len);
    const double k0 = std::max(std::floor(static_cast<double>(from) / len), k1 - kMaxLoops);
    // A tiny length can push the quotients out of range, and converting such a value to int would
    // be undefined.
    if (!std::isfinite(k1 - k0)) return;
    const int loops = static_cast<int>(std::min(k1 - k0, kMaxLoops));
    for (int n = 0; n <= loops; ++n)
        for (auto& e : clip->events) {
            // Worked out in double and narrowed at the end, to compare with the float window.
            float at = static_cast<float>(e.time + (k0 + n) * len);
            bool after = includeFrom ? at >= from : at > from;
            if (after && at <= to && !fire(e)) return;
        }
}

// Order matters: events fire before the values are applied, and transitions come last so that they
// see this frame's time and whatever parameters the handlers set. With a step of 0 no events fire,
// but values and transitions are still handled.
void Animator::Evaluate(float dt) {
    const AnimatorController* c = Ctrl();
    if (c != bound_) OnEnable();
    if (!c || state_ < 0) return;
    auto token = lifeToken();
    const auto& st = c->states[static_cast<size_t>(state_)];
    float step = dt * speed * st.speed;
    if (!std::isfinite(step)) step = 0;  // a speed beyond float range in the data
    float from = time_;
    float to = time_ + step;
    // A clip that does not loop stops at its end and holds its last values. The inner max keeps a
    // time already past the end: from 1.2 in a clip of length 1 stays at 1.2 and does not jump
    // back.
    if (st.clip && !st.clip->loop) to = std::min(to, std::max(st.clip->length, from));
    time_ = to;
    if (step > 0 || to > from) FireEvents(from, to, false);
    // A handler may have destroyed or disabled this component, so nothing of it is touched before
    // this test.
    if (!token->alive || !isActiveAndEnabled()) return;
    if (st.clip) {
        // Only the time given to the clip is wrapped: 5 in a loop of 2 shows the values at 1.
        // time_ itself keeps growing, as the exit times count whole loops.
        float t = st.clip->loop && st.clip->length > 0 ? std::fmod(time_, st.clip->length) : time_;
        st.clip->Apply(*gameObject(), t);
    }
    // One transition a frame, as the state entered shows for at least one frame.
    if (token->alive && isActiveAndEnabled()) TryTransitions();
}

// With unscaledTime set, the animation ignores the game's time scale and can go on while that is
// 0, as a pause menu may need.
void Animator::Update() { Evaluate(unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

}  // namespace Engine
