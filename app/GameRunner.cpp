#include "app/GameRunner.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <iostream>

#include "app/TraceWriter.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Draw.h"
#include "engine/render/Font.h"
#include "engine/ui/UIScript.h"
#include "game/config/EventsConfig.h"
#include "game/config/GameConfig.h"
#include "game/config/GameLoader.h"
#include "game/maingame/level/LevelController.h"
#include "game/model/GameManager.h"
#include "game/utilities/GameScenesLoader.h"

namespace App {
namespace {
using Bontu::Config::EventsConfig;
using Bontu::Config::GameConfig;
using Bontu::Config::GameLoader;
using Bontu::MainGame::LevelController;

std::string DefaultDataDir() {
    char* base = SDL_GetBasePath();
    std::string dir = base ? std::string(base) + "data" : "data";
    SDL_free(base);
    return dir;
}

bool ReadWholeFile(const std::string& path, std::string& out) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    char buf[65536];
    size_t n;
    out.clear();
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    std::fclose(f);
    return true;
}
}  // namespace

GameRunner::GameRunner(Options options) : opt_(std::move(options)) {
    // Screenshots are taken in the order of their times.
    std::stable_sort(
        opt_.screenshots.begin(), opt_.screenshots.end(),
        [](const Screenshot& a, const Screenshot& b) { return a.seconds < b.seconds; });
}
GameRunner::~GameRunner() {
    if (trace_) Engine::World::Get().RemoveSystem(trace_.get());
    if (startHandler_) EventsConfig::RemoveStartGameEvent(startHandler_);
}

bool GameRunner::LoadScripts() {
    std::string text, error;
    if (!opt_.inputFile.empty() || opt_.autoplay) {
        std::vector<InputEvent> events;
        bool ok;
        if (!opt_.inputFile.empty()) {
            if (!ReadWholeFile(opt_.inputFile, text)) {
                std::fprintf(stderr, "beatrunner: cannot read %s\n", opt_.inputFile.c_str());
                return false;
            }
            ok = ParseInputScript(text, opt_.inputFile, events, &error);
        } else {
            std::string res = "Replays/level_" + std::to_string(opt_.level);
            auto replay = Engine::Resources::LoadText(res);
            if (!replay) {
                std::fprintf(stderr, "beatrunner: level %d has no replay (%s)\n", opt_.level,
                             res.c_str());
                return false;
            }
            ok = ParseInputScript(*replay, res, events, &error);
        }
        if (!ok) {
            std::fprintf(stderr, "beatrunner: %s\n", error.c_str());
            return false;
        }
        input_.emplace(std::move(events));
    }
    if (!opt_.uiFile.empty()) {
        ui_ = std::make_unique<Engine::UIScript>();
        if (!ui_->Load(opt_.uiFile, &error)) {
            std::fprintf(stderr, "beatrunner: %s\n", error.c_str());
            return false;
        }
    }
    return true;
}

int GameRunner::Run() {
    // Headless runs play through the dummy audio driver: the real code path, no device.
    if (opt_.headless) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    Engine::Platform::Options po;
    po.headless = opt_.headless;
    po.width = opt_.windowWidth;
    po.height = opt_.windowHeight;
    po.fullscreen = opt_.fullscreen;
    po.vsync = opt_.vsync;
    std::string error;
    if (!Engine::Platform::Init(po, &error)) {
        std::fprintf(stderr, "beatrunner: %s\n", error.c_str());
        if (!opt_.headless) std::fprintf(stderr, "beatrunner: try --headless\n");
        return 1;
    }
    Engine::Resources::SetDataRoot(opt_.dataDir.empty() ? DefaultDataDir() : opt_.dataDir);
    Engine::Settings::Open(opt_.saveDir.empty() ? Engine::Settings::DefaultDirectory()
                                                : opt_.saveDir);
    Engine::Random::Seed(opt_.seed.value_or(SDL_GetTicks64()));
    if (opt_.autoplay && opt_.level == 0) opt_.level = 1;
    if (!LoadScripts()) {
        Engine::Platform::Shutdown();
        return 2;
    }
    if (!opt_.traceFile.empty()) {
        trace_ = std::make_unique<TraceWriter>(opt_.traceFile);
        if (!trace_->ok()) {
            std::fprintf(stderr, "beatrunner: cannot write %s\n", opt_.traceFile.c_str());
            return 2;
        }
        Engine::World::Get().AddSystem(trace_.get(), Engine::FrameModule::Recorder);
    }
    startHandler_ = EventsConfig::AddStartGameEvent([this] {
        if (!playStarted_ && Engine::World::Get().sceneName() == "MainGame") {
            playStarted_ = true;
            playStart_ = Engine::Time::time();
        }
    });

    auto& world = Engine::World::Get();
    if (!world.LoadSceneNow("PreLoader")) {
        std::fprintf(stderr, "beatrunner: the start-up scene cannot be loaded from %s\n",
                     Engine::Resources::DataRoot().c_str());
        Engine::Platform::Shutdown();
        return 3;
    }
    while (!ShouldStop()) {
        if (!Engine::Platform::PumpEvents()) break;
        double dt = opt_.headless ? opt_.frameDt : Engine::Platform::FrameSeconds();
        BeforeFrame(dt);
        // Headless runs draw only the frames that screenshots need.
        if (opt_.headless) Engine::Draw::SetEnabled(ShotDue(dt));
        world.Frame(dt);
        ++frames_;
        runRealTime_ += dt;
        // Start-up that cannot go on, or a level whose map is broken: a data error.
        std::string dataError = GameLoader::startupError();
        if (dataError.empty()) dataError = LevelController::loadError();
        if (!dataError.empty()) {
            std::fprintf(stderr, "beatrunner: %s\n", dataError.c_str());
            if (!opt_.headless) ShowErrorScreen(dataError);
            status_ = 3;
            break;
        }
        AfterFrame();
        // Headless frames are rasterised only by the screenshots that need them.
        if (!opt_.headless) Engine::Platform::Present();
    }
    Engine::Settings::Flush();
    if (opt_.headless) PrintSummary();
    world.Reset();
    Engine::Platform::Shutdown();
    return status_;
}

void GameRunner::AfterStartup() {
    auto& gm = Bontu::Model::GameManager::Instance();
    for (auto& [name, on] : opt_.options) gm.settingData.SetOptionValue(name, on);
    if (opt_.level > 0) {
        int count = GameConfig::levelConfigData
                        ? static_cast<int>(GameConfig::levelConfigData->leveldata.size())
                        : 0;
        if (opt_.level > count) {
            std::fprintf(stderr, "beatrunner: there is no level %d\n", opt_.level);
            quit_ = true;
            status_ = 2;
            return;
        }
        const auto& record =
            GameConfig::levelConfigData->leveldata[static_cast<size_t>(opt_.level - 1)];
        if (record.comingSoon) {
            std::fprintf(stderr, "beatrunner: level %d \"%s\" is coming soon\n", opt_.level,
                         record.name.c_str());
            quit_ = true;
            status_ = 2;
            return;
        }
        gm.levelData.SetLevel(opt_.level - 1);
        GameConfig::checkpoint = opt_.practice;
        Bontu::Utilities::GameScenesLoader::LoadMainGame(nullptr);
        levelOpened_ = true;
    }
}

void GameRunner::BeforeFrame(double dt) {
    if (!startupHandled_ && GameLoader::startupDone() &&
        Engine::World::Get().sceneName() == "MainMenu") {
        startupHandled_ = true;
        AfterStartup();
    }
    if (ui_) ui_->Apply(runRealTime_ + dt, std::cerr);
    if (input_ && playStarted_) {
        double next = Engine::Time::time() + dt * Engine::Time::timeScale() - playStart_;
        input_->Advance(
            next, [](bool down) { Engine::Input::InjectKey(Engine::Input::Key::Space, down); });
    }
}

void GameRunner::AfterFrame() {
    while (nextShot_ < opt_.screenshots.size()) {
        auto& shot = opt_.screenshots[nextShot_];
        if (Engine::Time::time() + 1e-9 < shot.seconds) break;
        std::string error;
        if (!Engine::Platform::Screenshot(shot.file, &error))
            std::fprintf(stderr, "beatrunner: %s\n", error.c_str());
        ++nextShot_;
    }
}

bool GameRunner::ShotDue(double dt) const {
    double next = Engine::Time::time() + dt * Engine::Time::timeScale();
    return nextShot_ < opt_.screenshots.size() &&
           next + 1e-9 >= opt_.screenshots[nextShot_].seconds;
}

bool GameRunner::ShouldStop() const {
    if (quit_) return true;
    if (opt_.frames) return frames_ >= *opt_.frames;
    if (opt_.seconds && Engine::Time::time() >= *opt_.seconds) return true;
    if (opt_.quitOnEnd && levelOpened_) {
        auto s = LevelController::Summary();
        if (s.completed || LevelController::AttemptOver()) return true;
    }
    if (!opt_.headless) return false;
    // A headless run always stops by itself: after its screenshots, or at a limit.
    if (!opt_.seconds && !opt_.quitOnEnd && nextShot_ >= opt_.screenshots.size()) {
        double limit = opt_.screenshots.empty() ? 10.0 : 0.0;
        if (Engine::Time::time() >= limit && frames_ > 0) return true;
    }
    if (opt_.quitOnEnd && Engine::Time::time() > 1200) return true;
    return false;
}

void GameRunner::PrintSummary() const {
    auto& world = Engine::World::Get();
    std::string line = "{\"scene\":\"" + world.sceneName() + "\"";
    if (levelOpened_) {
        auto s = LevelController::Summary();
        line += ",\"level\":" + std::to_string(s.level) +
                ",\"percent\":" + std::to_string(s.percent) +
                ",\"completed\":" + (s.completed ? "true" : "false") +
                ",\"attempts\":" + std::to_string(s.attempts) +
                ",\"jumps\":" + std::to_string(s.jumps) +
                ",\"deaths\":" + std::to_string(s.deaths) + ",\"coins\":" + std::to_string(s.coins);
    }
    char tail[96];
    std::snprintf(tail, sizeof tail, ",\"frames\":%lld,\"seconds\":%.1f}", frames_,
                  Engine::Time::time());
    std::printf("%s%s\n", line.c_str(), tail);
    std::fflush(stdout);
}

void GameRunner::ShowErrorScreen(const std::string& message) {
    // Shown until the player closes the window.
    auto font = Engine::Font::Load("Fonts/LeagueSpartan-Bold");
    while (Engine::Platform::PumpEvents()) {
        if (Engine::Input::GetKeyDown(Engine::Input::Key::Escape)) break;
        Engine::Vec2 size = Engine::Platform::ScreenSize();
        if (font) {
            Engine::DrawKey key{1000, 0, 0};
            font->DrawText("Beatrunner cannot start", {40, size.y * 0.35f}, 48, {1, 0.35f, 0.5f, 1},
                           key);
            font->DrawText(message, {40, size.y * 0.35f + 80}, 24, {1, 1, 1, 1}, key);
            font->DrawText("Reinstall the game or press Escape to quit.",
                           {40, size.y * 0.35f + 130}, 24, {0.7f, 0.7f, 0.8f, 1}, key);
        }
        Engine::Platform::Present();
        SDL_Delay(16);
    }
}

}  // namespace App
