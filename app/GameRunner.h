#pragma once
// Runs the game for the executable: start-up, the options that drive a run (level,
// scripted input and interface actions, screenshots, stop conditions) and the
// summary line of a headless run.
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "app/InputScript.h"
#include "app/Options.h"

namespace Engine {
class UIScript;
}

namespace App {

class TraceWriter;

class GameRunner {
public:
    explicit GameRunner(Options options);
    ~GameRunner();
    // The exit status: 0 when the run ended as asked, 2 bad arguments, 3 data error.
    int Run();

private:
    bool LoadScripts();
    void AfterStartup();
    void BeforeFrame(double dt);
    void FeedInput(double until);
    void AfterFrame();
    bool ShouldStop() const;
    bool ShotDue(double dt) const;
    double HeadlessFrameSeconds();
    void KeepPaceWithRecordedSound(double dt);
    void PrintSummary() const;
    void ShowErrorScreen(const std::string& message);

    Options opt_;
    std::optional<InputPlayer> input_;
    std::unique_ptr<Engine::UIScript> ui_;
    std::unique_ptr<TraceWriter> trace_;
    std::unique_ptr<std::mt19937> jitter_;
    long long frames_ = 0;
    double runRealTime_ = 0;
    bool startupHandled_ = false;
    bool levelOpened_ = false;
    bool playStarted_ = false;
    double playStart_ = 0;
    double frameDt_ = 0;  // game time the frame being run covers
    int startHandler_ = 0;
    size_t nextShot_ = 0;
    bool quit_ = false;
    int status_ = 0;
};

}  // namespace App
