/*
 * Runs the curtain as a small state machine: triggers set anim_, Update moves coverage_ towards 1
 * or 0, and ApplyCoverage puts it on screen. ChangeLevel stores a level and a callback and starts
 * the fade-in; once coverage_ reaches 1, OnFadeInCompleted takes both out, runs the callback and
 * requests the load. The scene-loaded handler added in Start then opens the live curtain. Flash
 * runs apart from this as a coroutine and touches neither coverage_ nor anim_.
 */
#include "game/utilities/ChangeScene.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace Bontu::Utilities {

BR_REGISTER_COMPONENT(Bontu::Utilities::ChangeScene)

ChangeScene::ChangeScene(const ChangeScene& o)
    : Component(o),
      fadeChangeScene(o.fadeChangeScene),
      fadeNormal(o.fadeNormal),
      fadeWhiteNormal(o.fadeWhiteNormal),
      txtLoading(o.txtLoading),
      fadeInTime(o.fadeInTime),
      fadeOutTime(o.fadeOutTime),
      startCovered(o.startCovered) {}

void ChangeScene::Awake() {
    float carried = 0;
    if (instance && instance != this) {
        // The newer curtain takes over; if the old one was covering, keep covering.
        carried = instance->coverage_;
        Engine::Destroy(instance->gameObject());
    }
    instance = this;
    Engine::World::Get().DontDestroyOnLoad(gameObject());
    coverage_ = carried;
    // Opening begins here because this curtain's own scene-loaded handler is not added until
    // Start.
    if (carried > 0) anim_ = Anim::FadingOut;
    // Leaves anim_ Idle, so the full cover stays until a trigger moves it.
    if (startCovered && carried <= 0) coverage_ = 1;
    if (txtLoading) txtLoading->SetActive(carried > 0);
    ApplyCoverage();
}

void ChangeScene::Start() {
    sceneHandler_ = Engine::World::Get().AddSceneLoadedHandler([this](const std::string&) {
        if (instance == this) FadeOut();
    });
}

void ChangeScene::OnDestroy() {
    if (sceneHandler_) Engine::World::Get().RemoveSceneLoadedHandler(sceneHandler_);
    sceneHandler_ = 0;
    // A replaced curtain must not clear the pointer, which already names its successor.
    if (instance == this) instance = nullptr;
}

void ChangeScene::ChangeLevel(const std::string& levelName, std::function<void()> onCompleted) {
    onChangeSceneCompleted = std::move(onCompleted);
    changingLevel = levelName;
    FadeIn();
}

void ChangeScene::FadeIn() { SetTrigger("fadeIn"); }

void ChangeScene::FadeOut() {
    SetTrigger("fadeOut");
    if (txtLoading) txtLoading->SetActive(true);
}

void ChangeScene::SetTrigger(const std::string& trigger) {
    if (trigger == "fadeIn") {
        anim_ = Anim::FadingIn;
        // With no duration, the cover, the callback and the load request all happen inside this
        // call.
        if (fadeInTime <= 0) Update();
    } else if (trigger == "fadeOut") {
        anim_ = Anim::FadingOut;
    }
}

void ChangeScene::OnFadeInCompleted() {
    // A bare FadeIn names no level: the screen is covered and nothing loads.
    if (changingLevel.empty()) return;
    // Only the latest request is carried out; clear it before anything can request again.
    std::string level = std::move(changingLevel);
    // A moved-from string has no guaranteed content, and changing() relies on this one being
    // empty.
    changingLevel.clear();
    auto done = std::move(onChangeSceneCompleted);
    onChangeSceneCompleted = nullptr;
    if (done) done();
    Engine::World::Get().LoadScene(level);
}

void ChangeScene::Update() {
    float dt = Engine::Time::unscaledDeltaTime();
    if (anim_ == Anim::FadingIn) {
        // Steps from the current coverage: at 0.35 s a 0.07 s frame adds 0.2, so a fade starting
        // at 0.6 needs two frames, not five.
        coverage_ = fadeInTime > 0 ? std::min(1.0f, coverage_ + dt / fadeInTime) : 1.0f;
        ApplyCoverage();
        if (coverage_ >= 1) {
            // Idle is set first so that a ChangeLevel made by the callback can start its own fade
            // without being overwritten here.
            anim_ = Anim::Idle;
            OnFadeInCompleted();  // the animation's end event
        }
    } else if (anim_ == Anim::FadingOut) {
        coverage_ = fadeOutTime > 0 ? std::max(0.0f, coverage_ - dt / fadeOutTime) : 0.0f;
        ApplyCoverage();
        // The loading text is for a covered screen, not for the new scene showing through.
        if (txtLoading && coverage_ < 1) txtLoading->SetActive(false);
        if (coverage_ <= 0) {
            anim_ = Anim::Idle;
            if (txtLoading) txtLoading->SetActive(false);
        }
    }
}

void ChangeScene::ApplyCoverage() {
    if (auto* group = GetComponent<Engine::CanvasGroup>()) {
        group->alpha = coverage_;
        group->blocksRaycasts = coverage_ > 0;  // a covered screen takes no clicks
    } else if (fadeChangeScene) {
        SetAlpha(fadeChangeScene.get(), coverage_);
    }
}

void ChangeScene::SetAlpha(Engine::Image* image, float a) {
    if (image) image->color.a = a;
}

void ChangeScene::Fade(std::function<void()> onCompleted) {
    StartCoroutine(Flash(fadeNormal, 0.2f, std::move(onCompleted)));
}

void ChangeScene::FadeWhite(std::function<void()> onCompleted) {
    StartCoroutine(Flash(fadeWhiteNormal, 0.1f, std::move(onCompleted)));
}

Engine::Task ChangeScene::Flash(Engine::Ref<Engine::Image> image, float seconds,
                                std::function<void()> onCompleted) {
    if (image) {
        image->gameObject()->SetActive(true);
        SetAlpha(image.get(), 0);
    }
    // For 0.2 s and frames of 0.125 s, alpha goes to 0.625 and then, clamped, to 1. Without an
    // image the waits still run, so the callback keeps its timing.
    for (float t = 0; t < seconds;) {
        co_await Engine::Wait::NextFrame();
        t += Engine::Time::unscaledDeltaTime();
        SetAlpha(image.get(), std::min(1.0f, t / seconds));
    }
    if (onCompleted) onCompleted();
    for (float t = 0; t < seconds;) {
        co_await Engine::Wait::NextFrame();
        t += Engine::Time::unscaledDeltaTime();
        SetAlpha(image.get(), std::max(0.0f, 1 - t / seconds));
    }
    if (image) image->gameObject()->SetActive(false);
}

}  // namespace Bontu::Utilities
