/*
 * Runs camera zooms and overlay fades as ease objects that the easing engine drives after the call
 * returns. Zoom starts two eases, one for this object's local offset and one for the orthographic
 * size, while Fade starts one for the sprite's colour. Each new request first passes the handles
 * it will replace through Stop, so two eases of the same kind never compete for one value. The
 * update callbacks hold their own Ref and remove their ease once the camera or sprite is gone.
 */
#include "game/maingame/level/CameraControl.h"

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/easing/Ease.h"
#include "game/easing/EasingManager.h"
#include "game/maingame/level/LevelController.h"
#include "game/maingame/level/WallControl.h"
#include "game/utilities/ObjectAnimator.h"

BR_REGISTER_COMPONENT(CameraControl)

using Bontu::Config::STATUS;
using Bontu::Easing::Ease;
using Bontu::Easing::EaseCompleteMode;
using Bontu::Easing::EaseData;
using Bontu::Easing::EaseObject;
using Bontu::Easing::EaseSettings;
using Bontu::Easing::EasingManager;
using Engine::Color;

namespace {
void Stop(std::shared_ptr<EaseObject>& ease) {
    if (!ease) return;
    // Frozen as well: an ease queued this frame would still enter the table.
    ease->SetActive(false);
    EasingManager::RemoveEaseObject(*ease);
    ease.reset();
}
}  // namespace

void CameraControl::Zoom(const ZoomParameter* param) {
    if (!param) return;
    Stop(zoomMove_);
    Stop(zoomSize_);
    zoomMove_ =
        Ease::EaseMoveLocal(gameObject(), {param->offset.x, param->offset.y, 0}, param->duration);
    zoomSize_ = Ease::CreateEase(
        EaseSettings(param->duration, EaseData::defaultValue, EaseCompleteMode::remove));
    Engine::Ref<Engine::Camera> camera = cam;
    // Starting from the current size lets a replacing zoom go on smoothly: stopped at 6 on its way
    // from 5 to 8, the next one starts at 6.
    float from = camera ? camera->orthographicSize : param->magnitude;
    float to = param->magnitude;
    zoomSize_->SetOnUpdate([camera, from, to](EaseObject& e) {
        if (Engine::Camera* c = camera.get()) {
            c->orthographicSize = e.GetValue(from, to);
        } else {
            e.Remove();
        }
    });
    // The walls are fitted only after the size ease completes, when the camera has its final size.
    zoomSize_->SetOnComplete([](EaseObject&) {
        auto* lc = Bontu::MainGame::LevelController::instance;
        if (lc && lc->wallControl) lc->wallControl->UpdateSizeByCamera();
    });
}

void CameraControl::Fade(STATUS status, const EaseSettings& easeSettings) {
    if (status == STATUS::NONE || !spriteRenderer) return;
    Stop(fade_);
    Engine::Ref<Engine::SpriteRenderer> sprite = spriteRenderer;
    Color from = sprite->color;
    // Red, green and blue stay as they are; only alpha moves, to 1 for IN and otherwise to 0.
    Color to{from.r, from.g, from.b, status == STATUS::IN ? 1.0f : 0.0f};
    if (status == STATUS::IN) {
        // An earlier fade that reached alpha 0 left the sprite disabled.
        sprite->SetEnabled(true);
        Bontu::Utilities::ObjectAnimator::instance().SetAlpha(sprite.get(), 1, easeSettings.Time);
    }
    fade_ = Ease::CreateEase(easeSettings);
    fade_->SetOnUpdate([sprite, from, to](EaseObject& e) {
        Engine::SpriteRenderer* s = sprite.get();
        if (!s) {
            e.Remove();
            return;
        }
        s->color = Ease::EaseColor(e, from, to);
        // A clear overlay is not drawn at all.
        s->SetEnabled(s->color.a > 0);
    });
}
