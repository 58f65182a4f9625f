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
namespace Platform {
struct Options;
}
}  // namespace Engine

namespace App {

class RunReport;
class TraceWriter;

class GameRunner {
public:
    explicit GameRunner(Options options);
    ~GameRunner();
    // The exit status: 0 when the run ended as asked, 2 bad arguments, 3 data error.
    // Where the browser drives the frames, returns once they are started (the status of
    // the start) and the runner must outlive the call.
    int Run();

private:
    // 0, or the exit status when a script cannot be used.
    int LoadScripts();
    // One frame of the run; false when the run ends.
    bool Frame();
    // What the run does once its frames end: saves, the trace and the summary line.
    void Finish();
    void AfterStartup();
    void BeforeFrame(double dt);
    void FeedInput(double until);
    void AfterFrame();
    // Reports what went wrong in the frame; false when the run must stop.
    bool CheckFrame();
    bool ShouldStop() const;
    // Seconds the run has lasted: game time, or real frame time while the game is paused.
    double RunSeconds() const;
    bool ShotDue(double dt) const;
    void Stop(int status, const std::string& message);
    double HeadlessFrameSeconds();
    void KeepPaceWithRecordedSound(double dt);
    void ShowErrorScreen(const std::string& message);
    // Puts the online-service providers of this run in place.
    void InstallServices(const std::string& saveDir) const;
    // The window as saved by the last run, with this run's command line over it.
    void ApplySavedDisplay(Engine::Platform::Options& po) const;
    void SaveDisplay() const;

    Options opt_;
    std::optional<InputPlayer> input_;
    std::unique_ptr<Engine::UIScript> ui_;
    std::unique_ptr<RunReport> report_;
    std::unique_ptr<TraceWriter> trace_;
    std::unique_ptr<std::mt19937> jitter_;
    long long frames_ = 0;
    double runRealTime_ = 0;
    bool startupHandled_ = false;
    bool levelOpened_ = false;
    double frameDt_ = 0;  // game time the frame being run covers
    size_t nextShot_ = 0;
    bool quit_ = false;
    int status_ = 0;
};

}  // namespace App
