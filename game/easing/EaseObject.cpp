/*
 * Builds ease objects, lets callers configure them through chained setters, and computes their
 * values. Create queues an object on the EasingManager, which advances _time each frame and then
 * calls UpdateStep; that turns time into Value, runs the callbacks and acts on CompleteMode at an
 * end. Removal goes back through the manager's queue, so a finished object stays in its table
 * until the next step.
 */
#include "game/easing/EaseObject.h"

#include <algorithm>
#include <atomic>

#include "engine/core/Log.h"
#include "game/easing/EasingManager.h"

namespace Bontu::Easing {

namespace {
// The process-wide id generator: ids are never reused.
std::atomic<int64_t> s_idGenerator{1};
}  // namespace

const EaseSettings EaseSettings::defaultValue{1.0f, EaseData::defaultValue,
                                              EaseCompleteMode::remove};
const EaseState EaseState::defaultValue{};

EaseSettings::EaseSettings(const EaseObject& ease)
    : Time(ease.TargetTime), EaseData(ease.EaseData), CompleteMode(ease.CompleteMode) {}

// Copies the plain fields but shares the two callback lists, so a callback added to the object
// later is in the snapshot too.
EaseState::EaseState(const EaseObject& ease)
    : Active(ease.Active),
      Unscaled(ease.Unscaled),
      Reverse(ease.Reverse),
      EaseSettings(ease),
      Time(ease.Time()),
      Value(ease.Value),
      StartValue(ease.StartValue),
      TargetValue(ease.TargetValue),
      OnUpdate(ease.OnUpdate),
      OnComplete(ease.OnComplete) {}

void EaseObject::Initialise() {
    if (!_id) _id = s_idGenerator.fetch_add(1);
    // shared_from_this needs an owning shared_ptr, so this cannot be done in the constructor. The
    // manager's add listeners run inside this call, while the other fields still have their
    // defaults.
    EasingManager::AddEaseObject(shared_from_this());
}

// Every form queues through Create(); the manager first steps the object on its next
// frame update, so the fields set after queueing are in place by then.
std::shared_ptr<EaseObject> EaseObject::Create() {
    auto e = std::make_shared<EaseObject>(Key{});
    e->Initialise();
    return e;
}
std::shared_ptr<EaseObject> EaseObject::Create(float time) {
    auto e = Create();
    e->TargetTime = time;
    return e;
}
std::shared_ptr<EaseObject> EaseObject::Create(float startValue, float targetValue) {
    auto e = Create();
    e->SetStartEndValue(startValue, targetValue);
    return e;
}
std::shared_ptr<EaseObject> EaseObject::Create(float startValue, float targetValue, float time) {
    auto e = Create(startValue, targetValue);
    e->TargetTime = time;
    return e;
}
std::shared_ptr<EaseObject> EaseObject::Create(float startValue, float targetValue, float time,
                                               Easing::EaseData easeData) {
    auto e = Create(startValue, targetValue, time);
    e->EaseData = easeData;
    return e;
}
std::shared_ptr<EaseObject> EaseObject::Create(const Easing::EaseSettings& settings) {
    auto e = Create();
    e->SetSettings(settings);
    return e;
}
std::shared_ptr<EaseObject> EaseObject::Create(Easing::EaseData easeData) {
    auto e = Create();
    e->EaseData = easeData;
    return e;
}
// The object gets a new id, as the state carries none.
std::shared_ptr<EaseObject> EaseObject::Create(const EaseState& state) {
    auto e = Create();
    e->CopyState(state);
    return e;
}

int64_t EaseObject::ID() const {
    if (!_id) {
        Engine::Log::Error(
            "_id has not been generated yet. Please make sure that the id generator actually "
            "generates an ID for this ease object.");
        return -1;
    }
    return *_id;
}

// The limit is the TargetTime of this moment, so set that first: with the default of 1, a time of
// 3 becomes 1. The inner max keeps the upper bound from falling below the lower one, which
// std::clamp does not allow.
void EaseObject::Time(float t) { _time = std::clamp(t, 0.0f, std::max(TargetTime, 0.0f)); }

EaseObject& EaseObject::SetActive(bool v) {
    Active = v;
    return *this;
}
EaseObject& EaseObject::SetUnscaled(bool v) {
    Unscaled = v;
    return *this;
}
EaseObject& EaseObject::SetReverse(bool v) {
    Reverse = v;
    return *this;
}
EaseObject& EaseObject::SetCompleteMode(EaseCompleteMode m) {
    CompleteMode = m;
    return *this;
}
EaseObject& EaseObject::SetSettings(const Easing::EaseSettings& s) {
    TargetTime = s.Time;
    EaseData = s.EaseData;
    CompleteMode = s.CompleteMode;
    return *this;
}
EaseObject& EaseObject::SetEaseData(Easing::EaseData d) {
    EaseData = d;
    return *this;
}
EaseObject& EaseObject::SetEasingType(EasingType t) {
    EaseData.Type = t;
    return *this;
}
EaseObject& EaseObject::SetEaseRate(float r) {
    EaseData.EaseRate = r;
    return *this;
}
EaseObject& EaseObject::SetTime(float t) {
    Time(t);
    return *this;
}
EaseObject& EaseObject::SetTargetTime(float t) {
    TargetTime = t;
    return *this;
}
EaseObject& EaseObject::SetValue(float v) {
    Value = v;
    return *this;
}
EaseObject& EaseObject::SetStartValue(float v) {
    StartValue = v;
    return *this;
}
EaseObject& EaseObject::SetTargetValue(float v) {
    TargetValue = v;
    return *this;
}
EaseObject& EaseObject::SetStartEndValue(float start, float target) {
    StartValue = start;
    TargetValue = target;
    return *this;
}
EaseObject& EaseObject::SetOnUpdate(EaseCallback cb) {
    // An empty std::function throws when called, and in UpdateStep that would end the ease.
    if (cb) OnUpdate->push_back(std::move(cb));
    return *this;
}
EaseObject& EaseObject::SetOnComplete(EaseCallback cb) {
    if (cb) OnComplete->push_back(std::move(cb));
    return *this;
}
// Leaves Active and Reverse alone; a reversed ease put back to 0 is at its end and completes in
// its next step.
EaseObject& EaseObject::Reset() {
    _time = 0;
    Value = StartValue;
    return *this;
}
EaseObject& EaseObject::Remove() {
    EasingManager::RemoveEaseObject(*this);
    return *this;
}

void EaseObject::CopyState(const EaseState& state) {
    Active = state.Active;
    Unscaled = state.Unscaled;
    Reverse = state.Reverse;
    SetSettings(state.EaseSettings);
    _time = state.Time;
    Value = state.Value;
    StartValue = state.StartValue;
    TargetValue = state.TargetValue;
    OnUpdate = state.OnUpdate ? state.OnUpdate : std::make_shared<std::vector<EaseCallback>>();
    OnComplete =
        state.OnComplete ? state.OnComplete : std::make_shared<std::vector<EaseCallback>>();
}

EaseObject& EaseObject::LoadFromState(const EaseState& state) {
    CopyState(state);
    return *this;
}

// Measured on the eased Value, not on time. TargetValue must differ from StartValue, as their
// difference is the divisor. Value 15 between 10 and 20 gives 0.5, which GetValue(0, 100) maps to
// 50.
float EaseObject::Progress() const { return (Value - StartValue) / (TargetValue - StartValue); }

float EaseObject::GetValue(float startValue, float targetValue) const {
    return startValue + (targetValue - startValue) * Progress();
}

void EaseObject::UpdateStep() {
    // Without a duration the ease is at its end at once, and nothing is divided by zero. From 10
    // to 30 by easeIn with rate 2, one second into two: x = 0.5, Evaluate gives 0.25, Value
    // becomes 15.
    float x = TargetTime <= 0 ? 1.0f : _time / TargetTime;
    Value = StartValue + EaseData.Evaluate(x) * (TargetValue - StartValue);
    if (!OnUpdate->empty()) {
        // A callback whose target is gone ends its ease; the step goes on.
        auto callbacks = OnUpdate;
        // A throw also skips the callbacks that follow it in the list.
        try {
            for (auto& cb : *callbacks) cb(*this);
        } catch (...) {
            EasingManager::RemoveEaseObject(*this);
        }
    }
    bool atEnd = (_time >= TargetTime && !Reverse) || (_time <= 0 && Reverse);
    if (!atEnd) return;
    // These callbacks run before the mode is read, so they can still change CompleteMode for this
    // end. An exception from one skips the switch and reaches EasingManager::Update.
    auto completes = OnComplete;
    for (auto& cb : *completes) cb(*this);
    switch (CompleteMode) {
        case EaseCompleteMode::remove:
            EasingManager::RemoveEaseObject(*this);
            break;
        case EaseCompleteMode::stop:
            Active = false;
            break;
        case EaseCompleteMode::loop:
            // Step has already cut the time to TargetTime, so the frame's excess is not carried
            // into the next round.
            _time = 0;
            Value = StartValue;
            break;
        case EaseCompleteMode::pingPong:
            // _time stays at the end just reached, and the next step runs back from there.
            Reverse = !Reverse;
            break;
    }
}

}  // namespace Bontu::Easing
