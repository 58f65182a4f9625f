#pragma once
// The scene-change curtain: a persistent interface layer that fades in to cover a
// scene change and fades out once the next scene has loaded, plus quick black and
// white flashes. A curtain brought by a newly loaded scene replaces the old one.
// All of it runs on real time, so it works while the game is paused.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

namespace Bontu::Utilities {

class ChangeScene : public Engine::Component {
    BR_COMPONENT(ChangeScene, Engine::Component, fadeChangeScene, fadeNormal, fadeWhiteNormal,
                 txtLoading, fadeInTime, fadeOutTime, startCovered)
public:
    static inline ChangeScene* instance = nullptr;

    // The curtain's cover (its canvas group's alpha is what the fades animate).
    Engine::Ref<Engine::Image> fadeChangeScene;
    Engine::Ref<Engine::Image> fadeNormal;       // black, for Fade
    Engine::Ref<Engine::Image> fadeWhiteNormal;  // white, for FadeWhite
    Engine::Ref<Engine::GameObject> txtLoading;
    float fadeInTime = 0.35f;
    float fadeOutTime = 0.35f;
    // Covering from the first frame (the start-up scene's, which has nothing to show), so
    // the first scene change hands over behind it at once.
    bool startCovered = false;
    std::function<void()> onChangeSceneCompleted;

    ChangeScene() = default;
    ChangeScene(const ChangeScene& o);

    void ChangeLevel(const std::string& levelName, std::function<void()> onCompleted);
    void FadeIn();
    // The end of the fade-in animation: the screen is covered.
    void OnFadeInCompleted();
    void FadeOut();
    void Fade(std::function<void()> onCompleted);
    void FadeWhite(std::function<void()> onCompleted);

    // Plays the curtain's animation named by the trigger ("fadeIn" or "fadeOut").
    void SetTrigger(const std::string& trigger);
    // Cover alpha, 0 (open) to 1 (covered).
    float coverage() const { return coverage_; }
    bool changing() const { return !changingLevel.empty(); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    enum class Anim { Idle, FadingIn, FadingOut };
    void ApplyCoverage();
    Engine::Task Flash(Engine::Ref<Engine::Image> image, float seconds,
                       std::function<void()> onCompleted);
    static void SetAlpha(Engine::Image* image, float a);

    std::string changingLevel;
    Anim anim_ = Anim::Idle;
    float coverage_ = 0;
    int sceneHandler_ = 0;
};

}  // namespace Bontu::Utilities
