/*
 * Event handlers each record one small fact here, and the accessors hand those facts out later.
 * Loading MainGame clears the visit; gameover, respawn and end-of-map events then update it, and
 * EndFrame copies in the percentage. The handlers capture this, so the destructor removes every
 * one of them along with the system entry. SummaryLine joins the visit to counters read from
 * GameConfig at the moment of the call, so it has to run before those are reset.
 */
#include "app/RunReport.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/JsonVisitors.h"
#include "engine/core/Time.h"
#include "game/config/EventsConfig.h"
#include "game/config/GameConfig.h"
#include "game/gameui/MainGameControl.h"
#include "game/model/GameManager.h"

namespace App {
namespace {
using Bontu::Config::EventsConfig;
using Bontu::Config::GameConfig;

Bontu::Model::GameManager& Manager() { return Bontu::Model::GameManager::Instance(); }
}  // namespace

RunReport::RunReport() {
    auto& world = Engine::World::Get();
    sceneHandler_ = world.AddSceneLoadedHandler([this](const std::string& name) {
        if (name != "MainGame") return;
        visit_ = {};
        // Level ids count from 0, so id 0 is reported as level 1; with no level set the field
        // stays 0.
        if (auto* level = Manager().levelData.GetLevel()) visit_.level = level->id + 1;
    });
    startHandler_ = EventsConfig::AddStartGameEvent([this] {
        // The flag is never cleared, so retries and later levels keep the first time. It is set
        // before the callback, so a start event raised from within it changes nothing.
        if (!playStarted_ && Engine::World::Get().sceneName() == "MainGame") {
            playStarted_ = true;
            playStart_ = Engine::Time::time();
            if (onPlayStart) onPlayStart();
        }
    });
    gameoverHandler_ = EventsConfig::AddGameoverEvent([this] {
        ++visit_.deaths;
        if (!Manager().settingData.GetOptionValue(GameConfig::autoRetry))
            visit_.attemptOver = true;  // the end panel comes
    });
    createHandler_ = EventsConfig::AddCreateCharacterEvent([this] { visit_.attemptOver = false; });
    endMapHandler_ = EventsConfig::AddEndMapEvent([this] {
        // An end of the map reached while the game is over does not count as completion.
        if (!GameConfig::gameOver) visit_.completed = true;
    });
    dataErrorHandler_ =
        EventsConfig::AddDataErrorEvent([this](const std::string& message, bool canPlayOn) {
            errors_.push_back({message, canPlayOn});
        });
    world.AddSystem(this, Engine::FrameModule::Recorder);
}

RunReport::~RunReport() {
    auto& world = Engine::World::Get();
    world.RemoveSystem(this);
    world.RemoveSceneLoadedHandler(sceneHandler_);
    EventsConfig::RemoveStartGameEvent(startHandler_);
    EventsConfig::RemoveGameoverEvent(gameoverHandler_);
    EventsConfig::RemoveCreateCharacterEvent(createHandler_);
    EventsConfig::RemoveEndMapEvent(endMapHandler_);
    EventsConfig::RemoveDataErrorEvent(dataErrorHandler_);
}

std::vector<RunReport::DataError> RunReport::TakeDataErrors() {
    std::vector<DataError> out;
    out.swap(errors_);
    return out;
}

void RunReport::EndFrame() {
    // Read once a frame, after the HUD has shown it, so both show the same figure.
    if (Engine::World::Get().sceneName() != "MainGame") return;
    // With no progress to follow, the last percentage stays.
    if (auto progress = Bontu::GameUI::MainGameControl::FollowedProgress())
        visit_.percent = *progress;
}

std::string RunReport::SummaryLine(bool withLevel, long long frames) const {
    Engine::JsonValue line = Engine::JsonValue::object();
    line["scene"] = Engine::World::Get().sceneName();
    if (withLevel) {
        line["level"] = visit_.level;
        line["percent"] = visit_.percent;
        line["completed"] = visit_.completed;
        line["attempts"] = GameConfig::attemp;
        line["jumps"] = GameConfig::jumpCount;
        line["deaths"] = visit_.deaths;
        line["coins"] = GameConfig::coinCount;
    }
    // A run that records its sound says when the recording's first sample plays, in
    // seconds of the run's real clock.
    double recorded = Engine::AudioListener::RecordingStart();
    // A negative start means there is no recording, and the field is left out.
    if (recorded >= 0) line["recordingStart"] = recorded;
    line["frames"] = frames;
    // Tenths of a second, written with their decimal ("10.0").
    double seconds = std::nearbyint(Engine::Time::time() * 10) / 10;
    // 12.34 becomes 123.4, then 123, then 12.3.
    line["seconds"] = std::isfinite(seconds) ? seconds : 0.0;
    // The replace handler substitutes invalid UTF-8 in the scene name, where the default would
    // throw.
    return line.dump(-1, ' ', false, Engine::JsonValue::error_handler_t::replace);
}

}  // namespace App
