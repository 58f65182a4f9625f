#pragma once
// What the executable learns of a run from the game's events: the visit of a level
// (progress as the HUD shows it, deaths, completion, an attempt with no respawn coming),
// the first start of play, and the data errors the game raised. Writes the summary line
// of a headless run.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace App {

class RunReport : public Engine::System {
public:
    // Listens from construction (and takes part in the frame) until destroyed.
    RunReport();
    ~RunReport() override;
    RunReport(const RunReport&) = delete;
    RunReport& operator=(const RunReport&) = delete;

    // The current or last visit of a level; a new visit starts when its scene loads.
    struct Visit {
        int level = 0;    // 1-based
        int percent = 0;  // the progress the HUD shows
        bool completed = false;
        int deaths = 0;
        bool attemptOver = false;  // died, and no respawn is coming (no automatic retry)
    };
    const Visit& visit() const { return visit_; }
    // The first start of play in a level, in game time.
    bool playStarted() const { return playStarted_; }
    double playStart() const { return playStart_; }
    // Called once, at that first start of play.
    std::function<void()> onPlayStart;

    struct DataError {
        std::string message;  // "<file>: <problem>"
        bool canPlayOn = false;
    };
    // The data errors raised since the last call.
    std::vector<DataError> TakeDataErrors();

    // The JSON line printed when a headless run ends (the level's fields with withLevel).
    std::string SummaryLine(bool withLevel, long long frames) const;

    void EndFrame() override;

private:
    Visit visit_;
    bool playStarted_ = false;
    double playStart_ = 0;
    std::vector<DataError> errors_;
    int sceneHandler_ = 0, startHandler_ = 0, gameoverHandler_ = 0, createHandler_ = 0,
        endMapHandler_ = 0, dataErrorHandler_ = 0;
};

}  // namespace App
