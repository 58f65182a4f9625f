#pragma once
// One running ease: a value moved from StartValue to TargetValue along a curve over
// TargetTime seconds, with update and completion callbacks. Created only through
// EaseObject::Create (or Ease::CreateEase), which gives it its id and queues it on the
// EasingManager; it runs from the manager's next frame update.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "game/easing/EaseData.h"

namespace Bontu::Easing {

class EaseObject;

enum class EaseCompleteMode : int32_t { remove = 0, stop = 1, loop = 2, pingPong = 3 };

using EaseCallback = std::function<void(EaseObject&)>;
using EaseCallbackList = std::shared_ptr<std::vector<EaseCallback>>;

struct EaseSettings {
    float Time = 1.0f;
    Easing::EaseData EaseData = Easing::EaseData::defaultValue;
    EaseCompleteMode CompleteMode = EaseCompleteMode::remove;
    BR_FIELDS(Time, EaseData, CompleteMode)

    EaseSettings() = default;
    EaseSettings(float time, Easing::EaseData easeData, EaseCompleteMode completeMode)
        : Time(time), EaseData(easeData), CompleteMode(completeMode) {}
    explicit EaseSettings(const EaseObject& ease);
    static const EaseSettings defaultValue;
};

// A full snapshot that can rebuild an ease object (callback lists are shared).
struct EaseState {
    bool Active = true;
    bool Unscaled = false;
    bool Reverse = false;
    Easing::EaseSettings EaseSettings;
    float Time = 0;
    float Value = 0;
    float StartValue = 0;
    float TargetValue = 1;
    EaseCallbackList OnUpdate;
    EaseCallbackList OnComplete;

    EaseState() = default;
    explicit EaseState(const EaseObject& ease);
    static const EaseState defaultValue;
};

class EaseObject : public std::enable_shared_from_this<EaseObject> {
    struct Key {};

public:
    using EaseCompleteMode = Easing::EaseCompleteMode;

    bool Active = true;
    bool Unscaled = false;
    bool Reverse = false;
    EaseCompleteMode CompleteMode = EaseCompleteMode::remove;
    Easing::EaseData EaseData{EasingType::none, 0.0f};
    float TargetTime = 1.0f;
    float Value = 0;
    float StartValue = 0;
    float TargetValue = 1;
    EaseCallbackList OnUpdate = std::make_shared<std::vector<EaseCallback>>();
    EaseCallbackList OnComplete = std::make_shared<std::vector<EaseCallback>>();

    explicit EaseObject(Key) {}

    // The constructors of the engine: each sets its arguments and queues the object.
    static std::shared_ptr<EaseObject> Create();
    static std::shared_ptr<EaseObject> Create(float time);
    static std::shared_ptr<EaseObject> Create(float startValue, float targetValue);
    static std::shared_ptr<EaseObject> Create(float startValue, float targetValue, float time);
    static std::shared_ptr<EaseObject> Create(float startValue, float targetValue, float time,
                                              Easing::EaseData easeData);
    static std::shared_ptr<EaseObject> Create(const EaseSettings& settings);
    static std::shared_ptr<EaseObject> Create(Easing::EaseData easeData);
    static std::shared_ptr<EaseObject> Create(const EaseState& state);

    // The id, unique for the life of the process; -1 (logged) if never generated.
    int64_t ID() const;
    bool HasID() const { return _id.has_value(); }
    float Time() const { return _time; }
    void Time(float t);
    Easing::EaseSettings EaseSettings() const { return {TargetTime, EaseData, CompleteMode}; }

    EaseObject& SetActive(bool v);
    EaseObject& SetUnscaled(bool v);
    EaseObject& SetReverse(bool v);
    EaseObject& SetCompleteMode(EaseCompleteMode m);
    EaseObject& SetSettings(const Easing::EaseSettings& s);
    EaseObject& SetEaseData(Easing::EaseData d);
    EaseObject& SetEasingType(EasingType t);
    EaseObject& SetEaseRate(float r);
    EaseObject& SetTime(float t);
    EaseObject& SetTargetTime(float t);
    EaseObject& SetValue(float v);
    EaseObject& SetStartValue(float v);
    EaseObject& SetTargetValue(float v);
    EaseObject& SetStartEndValue(float start, float target);
    EaseObject& SetOnUpdate(EaseCallback cb);
    EaseObject& SetOnComplete(EaseCallback cb);
    EaseObject& Reset();
    EaseObject& Remove();
    // Takes every field of the state; keeps the id and is not queued again.
    EaseObject& LoadFromState(const EaseState& state);

    EaseState SaveToState() const { return EaseState(*this); }
    // Value mapped from StartValue..TargetValue onto start..target (not clamped).
    float GetValue(float startValue, float targetValue) const;
    // Progress of Value between StartValue and TargetValue (not clamped).
    float Progress() const;

    // The manager's step: recompute Value, call back, act at an end.
    void UpdateStep();

private:
    friend class EasingManager;
    void Initialise();
    void CopyState(const EaseState& state);
    std::optional<int64_t> _id;
    float _time = 0;
};

}  // namespace Bontu::Easing
