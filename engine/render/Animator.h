#pragma once
// State-machine animation of an object and its children. A controller resource
// ("Animators/Curtain" = Animators/Curtain.json) names parameters (trigger, bool, int,
// float), states with clips and transitions (conditions on parameters, exit times,
// also from any state). Clips key transform values, the active flag, registered
// component properties (colours, sprites) and events that call named operations on
// the components of the animator's object. The format:
//   {"parameters":[{"name":"fadeIn","type":"trigger"},{"name":"coin","type":"int"}],
//    "defaultState":"Idle",
//    "states":[{"name":"Idle","clip":{...} or "Animations/Idle","speed":1,
//               "transitions":[{"to":"In","conditions":[{"param":"fadeIn","mode":"if"}],
//                               "hasExitTime":false,"exitTime":1}]}],
//    "anyState":[transitions]}
//   clip: {"length":1,"loop":false,
//          "curves":[{"path":"Image","property":"SpriteRenderer.color.a","keys":[[0,0],[1,1]],
//                     "stepped":false}],
//          "sprites":[{"path":"","property":"SpriteRenderer.sprite","keys":[[0,"Atlases/a/b"]]}],
//          "events":[{"time":1,"function":"OnFadeInCompleted","string":"","float":0,"int":0}]}
// Transitions switch at once (no cross-fade).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Resources.h"
#include "engine/render/AnimationEvents.h"

namespace Engine {

struct AnimationClip {
    struct Curve {
        std::string path, property;
        std::vector<std::pair<float, float>> keys;
        bool stepped = false;
        float Evaluate(float t) const;
    };
    struct StringCurve {
        std::string path, property;
        std::vector<std::pair<float, std::string>> keys;
        const std::string* Evaluate(float t) const;
    };
    struct Event {
        float time = 0;
        std::string function;
        AnimationEventArgs args;
    };
    std::string name;
    float length = 0;
    bool loop = false;
    std::vector<Curve> curves;
    std::vector<StringCurve> strings;
    std::vector<Event> events;
    // Writes the clip's values at time t (seconds) onto `root` and its children.
    void Apply(GameObject& root, float t) const;
    static std::shared_ptr<const AnimationClip> Load(const std::string& path);
};

struct AnimatorController {
    enum class ParamType { Trigger, Bool, Int, Float };
    struct Parameter {
        std::string name;
        ParamType type = ParamType::Trigger;
        float defaultValue = 0;
    };
    enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
    struct Condition {
        int param = -1;
        Mode mode = Mode::If;
        float threshold = 0;
    };
    struct Transition {
        int to = -1;
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        float exitTime = 1;
    };
    struct State {
        std::string name;
        std::shared_ptr<const AnimationClip> clip;
        float speed = 1;
        std::vector<Transition> transitions;
    };
    std::vector<Parameter> parameters;
    std::vector<State> states;
    std::vector<Transition> anyState;
    int defaultState = 0;
    std::string source;

    int FindState(const std::string& name) const;
    int FindParameter(const std::string& name) const;
    // Parses controller text; nullptr and a message naming the file and place when bad.
    static std::shared_ptr<AnimatorController> Parse(const std::string& text,
                                                     const std::string& source, std::string* error);
    static std::shared_ptr<const AnimatorController> Load(const std::string& path);
};

struct AnimatorStateInfo {
    std::string name;
    float normalizedTime = 0;  // whole part = completed loops
    float length = 0;
    bool loop = false;
    bool IsName(const std::string& n) const { return name == n; }
};

class Animator : public Component {
    BR_COMPONENT(Animator, Component, controller, speed, unscaledTime)
public:
    Asset<AnimatorController> controller;
    float speed = 1;
    bool unscaledTime = false;  // runs while the game is paused (time scale 0)

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool v);
    bool GetBool(const std::string& name) const;
    void SetInteger(const std::string& name, int v);
    int GetInteger(const std::string& name) const;
    void SetFloat(const std::string& name, float v);
    float GetFloat(const std::string& name) const;

    // Jumps to a state at a normalised time (0 = its start).
    void Play(const std::string& state, int layer = 0, float normalizedTime = 0);
    AnimatorStateInfo GetCurrentStateInfo(int layer = 0) const;
    bool IsInState(const std::string& state) const { return GetCurrentStateInfo().name == state; }
    // Replaces the controller (from code).
    void SetController(std::shared_ptr<const AnimatorController> c);

    // Advances by dt seconds (Update does it with the frame time).
    void Evaluate(float dt);

    void OnEnable() override;
    void Update() override;

private:
    const AnimatorController* Ctrl() const;
    float* Param(const std::string& name, bool report = true);
    const float* Param(const std::string& name) const;
    void Enter(int state, float time);
    bool TryTransitions();
    bool Passes(const AnimatorController::Transition& t) const;
    void FireEvents(float from, float to, bool includeFrom);
    std::shared_ptr<const AnimatorController> override_;
    std::vector<float> params_;
    int state_ = -1;
    float time_ = 0;
    const AnimatorController* bound_ = nullptr;
};

}  // namespace Engine
