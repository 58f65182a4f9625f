/*
 * Fades a tint towards a target in real time, one step per UpdateTint call; a zero duration means
 * that no fade is running.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/RectTransform.h"

namespace Engine {

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

void Graphic::CrossFadeColor(Color target, float duration, bool instant) {
    if (instant || duration <= 0) {
        tint_ = tintFrom_ = tintTo_ = target;
        tintTime_ = tintDuration_ = 0;
        return;
    }
    // Repeated requests for the same target leave a running fade undisturbed.
    if (target == tintTo_) return;
    // Starting from the current tint avoids a jump when a fade is interrupted.
    tintFrom_ = tint_;
    tintTo_ = target;
    tintTime_ = 0;
    tintDuration_ = duration;
}

void Graphic::UpdateTint(float realDt) {
    if (tintDuration_ <= 0) return;
    tintTime_ += realDt;
    float t = tintTime_ / tintDuration_;
    if (t >= 1) {
        tint_ = tintTo_;
        tintDuration_ = 0;
    } else {
        tint_ = Color::Lerp(tintFrom_, tintTo_, t);
    }
}

}  // namespace Engine
