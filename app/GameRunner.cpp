#include "app/GameRunner.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <random>

#include "app/DataFolder.h"
#include "app/RunReport.h"
#include "app/TraceWriter.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Browser.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Target.h"
#include "engine/render/Draw.h"
#include "engine/render/Font.h"
#include "engine/services/Services.h"
#include "engine/ui/UIScript.h"
#include "game/config/GameConfig.h"
#include "game/config/GameLoader.h"
#include "game/model/GameManager.h"
#include "game/model/SettingData.h"
#include "game/utilities/GameScenesLoader.h"

namespace App {
namespace {
using Bontu::Config::GameConfig;
using Bontu::Config::GameLoader;
}  // namespace

GameRunner::GameRunner(Options options) : opt_(std::move(options)) {
    // Screenshots are taken in the order of their times.
    std::stable_sort(
        opt_.screenshots.begin(), opt_.screenshots.end(),
        [](const Screenshot& a, const Screenshot& b) { return a.seconds < b.seconds; });
}
GameRunner::~GameRunner() {
    if (trace_) Engine::World::Get().RemoveSystem(trace_.get());
}

int GameRunner::LoadScripts() {
    auto fail = [](int status, const std::string& message) {
        std::fprintf(stderr, "beatrunner: %s\n", message.c_str());
        return status;
    };
    std::string text, error;
    if (!opt_.inputFile.empty() || opt_.autoplay) {
        std::vector<InputEvent> events;
        if (!opt_.inputFile.empty()) {
            // The script is an argument: what is wrong with it is a bad argument.
            if (!ReadScriptFile(opt_.inputFile, text, &error) ||
                !ParseInputScript(text, opt_.inputFile, events, &error))
                return fail(2, error);
        } else {
            // A shipped replay is data: what is wrong with it is a data error.
            std::string file = "Replays/level_" + std::to_string(opt_.level) + ".txt";
            if (!Engine::Resources::FileExists(file))
                return fail(
                    2, "level " + std::to_string(opt_.level) + " has no replay (" + file + ")");
            auto replay = Engine::Resources::ReadFile(file, &error);
            if (!replay || !ParseInputScript(*replay, file, events, &error)) return fail(3, error);
        }
        input_.emplace(std::move(events));
    }
    if (!opt_.uiFile.empty()) {
        ui_ = std::make_unique<Engine::UIScript>();
        if (!ReadScriptFile(opt_.uiFile, text, &error) || !ui_->Parse(text, opt_.uiFile, &error))
            return fail(2, error);
    }
    return 0;
}

int GameRunner::Run() {
    // Headless runs play through the dummy audio driver: the real code path, no device.
    if (opt_.headless) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    // Without its data the game can draw nothing, so a window of its own says so.
    Engine::Resources::SetDataRoot(opt_.dataDir.empty() ? FindDataFolder() : opt_.dataDir);
    if (std::string problem = DataFolderProblem(); !problem.empty()) {
        const std::string& folder = Engine::Resources::DataRoot();
        std::fprintf(stderr, "beatrunner: %s\n", DataFolderMessage(folder, problem).c_str());
        if (!opt_.headless)
            Engine::Platform::ShowErrorBox("Beatrunner cannot start",
                                           DataFolderMessage(folder, problem, true));
        return 3;
    }
    const std::string saveDir =
        opt_.saveDir.empty() ? Engine::Settings::DefaultDirectory() : opt_.saveDir;
    Engine::Settings::Open(saveDir);
    // A headless run that could not save its results would report them as if kept.
    if (opt_.headless && !Engine::Settings::HasLock()) {
        std::fprintf(stderr, "beatrunner: %s; stop the other run or give another --save-dir\n",
                     Engine::Settings::WhyNotSaving().c_str());
        Engine::Settings::Close();
        return 2;
    }
    // One run at a time writes the log: the one that holds the save folder.
    if (Engine::Settings::HasLock()) Engine::Log::OpenFile(saveDir, "beatrunner");
    Engine::Platform::Options po;
    ApplySavedDisplay(po);
    std::string error;
    if (!Engine::Platform::Init(po, &error)) {
        std::fprintf(stderr, "beatrunner: %s\n", error.c_str());
        if (!opt_.headless) std::fprintf(stderr, "beatrunner: try --headless\n");
        Engine::Settings::Close();
        Engine::Log::CloseFile();
        return 1;
    }
    Engine::Log::FileOnly("info", "beatrunner started");
    if (!opt_.headless) {
        Engine::Platform::WindowPlace place;
        Engine::Platform::WindowedPlace(&place);
        char line[160];
        std::snprintf(line, sizeof line, "window %dx%d at %d,%d%s, vsync %s, display %.0f Hz",
                      place.width, place.height, place.x, place.y,
                      Engine::Platform::IsFullscreen() ? ", fullscreen" : "",
                      Engine::Platform::VsyncActive() ? "on" : "off",
                      1.0 / Engine::Platform::DisplayInterval());
        Engine::Log::FileOnly("info", line);
    }
    Engine::Random::Seed(opt_.seed.value_or(SDL_GetTicks64()));
    if (opt_.autoplay && opt_.level == 0) opt_.level = 1;
    if (int status = LoadScripts()) {
        Engine::Platform::Shutdown();
        return status;
    }
    report_ = std::make_unique<RunReport>();
    if (!opt_.traceFile.empty()) {
        trace_ = std::make_unique<TraceWriter>(opt_.traceFile, *report_, opt_.traceExact);
        if (!trace_->ok()) {
            std::fprintf(stderr, "beatrunner: %s\n", trace_->error().c_str());
            trace_.reset();
            report_.reset();
            Engine::Platform::Shutdown();
            return 2;
        }
        Engine::World::Get().AddSystem(trace_.get(), Engine::FrameModule::Recorder);
    }
    // Play starts on a fixed step, perhaps with more steps of this frame to come: the
    // events they may need are given now.
    report_->onPlayStart = [this] { FeedInput(report_->playStart() + frameDt_); };

    InstallServices(saveDir);
    auto& world = Engine::World::Get();
    if (!world.LoadSceneNow("PreLoader")) {
        std::fprintf(stderr, "beatrunner: the start-up scene cannot be loaded from %s\n",
                     Engine::Resources::DataRoot().c_str());
        Engine::Platform::Shutdown();
        return 3;
    }
    Engine::Platform::RunFrames([this] { return Frame(); }, [this] { Finish(); });
    return status_;
}

bool GameRunner::Frame() {
    if (ShouldStop() || !Engine::Platform::PumpEvents()) return false;
    auto& world = Engine::World::Get();
    double dt = opt_.headless ? HeadlessFrameSeconds() : Engine::Platform::FrameSeconds();
    if (opt_.headless) KeepPaceWithRecordedSound(dt);
    BeforeFrame(dt);
    // Headless runs draw only the frames that screenshots need.
    if (opt_.headless) Engine::Draw::SetEnabled(ShotDue(dt));
    world.Frame(dt);
    ++frames_;
    runRealTime_ += dt;
    if (!CheckFrame()) return false;
    AfterFrame();
    // Headless frames are rasterised only by the screenshots that need them.
    if (!opt_.headless) Engine::Platform::Present();
    // Without a writer thread the frame's saves are written now.
    if (!Engine::Platform::kWorkerThreads) Engine::Settings::WriteQueued();
    if (frames_ == 1) Engine::Platform::FirstFrameShown();
    return true;
}

void GameRunner::Finish() {
    auto& world = Engine::World::Get();
    SaveDisplay();
    // A run stopped during play keeps the attempt's jumps.
    if (GameLoader::startupDone()) Bontu::Model::GameManager::Instance().levelData.SaveJumps();
    Engine::Settings::Flush();
    if (trace_) {
        world.RemoveSystem(trace_.get());
        if (!trace_->Close() && status_ == 0) Stop(2, trace_->error());
    }
    // A page has no exit status to read: its runs end with the summary too.
    if (opt_.headless || Engine::Platform::kBrowser) {
        std::printf("%s\n", report_->SummaryLine(levelOpened_, frames_).c_str());
        std::fflush(stdout);
    }
    trace_.reset();
    report_.reset();
    world.Reset();
    Engine::Services::Reset();
    Engine::Platform::Shutdown();
    Engine::Log::CloseFile();
    // A page cannot close itself: it says the game has ended.
    if (Engine::Platform::kBrowser && status_ == 0)
        Engine::Platform::ShowOnPage("Beatrunner",
                                     "The game has ended. Reload the page to play again.");
}

void GameRunner::InstallServices(const std::string& saveDir) const {
    // A player sees no advertising unless asked: the command line, then the saved setting.
    Engine::Services::Setup setup;
    std::string chosen = opt_.services.value_or(Engine::Settings::GetString("SERVICES", "none"));
    if (!Engine::Services::ParseKind(chosen, &setup.kind))
        Engine::Log::Warning("setting SERVICES \"" + chosen.substr(0, 32) +
                             "\" is not none or simulated; the services are off");
    setup.folder = saveDir;
    // Nobody closes a full-screen ad in a headless run: it closes by itself.
    if (opt_.headless) setup.autoCloseSeconds = 3;
    Engine::Services::Install(setup);
    Engine::Log::FileOnly("info",
                          std::string("services: ") + Engine::Services::KindName(setup.kind));
}

void GameRunner::ApplySavedDisplay(Engine::Platform::Options& po) const {
    po.headless = opt_.headless;
    // Read before start-up, so the window opens as it was left. A headless run draws
    // what the command line asks for, whatever a player's window was.
    const auto saved =
        opt_.headless ? Bontu::Model::SettingData() : Bontu::Model::SettingData::Peek();
    auto within = [](int v, int lo, int hi) { return v >= lo && v <= hi; };
    if (within(saved.windowWidth, 160, 16384) && within(saved.windowHeight, 120, 16384)) {
        po.width = saved.windowWidth;
        po.height = saved.windowHeight;
        po.placed = saved.windowPlaced;
        po.x = saved.windowX;
        po.y = saved.windowY;
    }
    po.fullscreen = saved.fullscreen;
    po.vsync = saved.vsync;
    if (opt_.windowWidth && opt_.windowHeight) {
        po.width = *opt_.windowWidth;
        po.height = *opt_.windowHeight;
        po.placed = false;
    }
    po.fullscreen = po.fullscreen || opt_.fullscreen;
    if (opt_.vsync) po.vsync = *opt_.vsync;
}

void GameRunner::SaveDisplay() const {
    // The window of a --window run is that run's only; the saved settings are known
    // (and may be written) only once start-up has read them.
    Engine::Platform::WindowPlace place;
    if (opt_.windowWidth || !GameLoader::startupDone() || !Engine::Platform::WindowedPlace(&place))
        return;
    auto& setting = Bontu::Model::GameManager::Instance().settingData;
    if (setting.windowWidth == place.width && setting.windowHeight == place.height &&
        setting.windowPlaced && setting.windowX == place.x && setting.windowY == place.y)
        return;
    setting.windowWidth = place.width;
    setting.windowHeight = place.height;
    setting.windowX = place.x;
    setting.windowY = place.y;
    setting.windowPlaced = true;
    setting.Save();
}

void GameRunner::Stop(int status, const std::string& message) {
    std::fprintf(stderr, "beatrunner: %s\n", message.c_str());
    Engine::Log::FileOnly("error", message);
    if (status_ == 0) status_ = status;
    quit_ = true;
}

bool GameRunner::CheckFrame() {
    // Start-up that cannot go on: a data error.
    const std::string& startupError = GameLoader::startupError();
    if (!startupError.empty()) {
        Stop(3, startupError);
        if (!opt_.headless) ShowErrorScreen(startupError);
        return false;
    }
    // Data the game could not use. A headless run is a check of the data and stops; a
    // player's game goes on where it can (a track that plays silent).
    for (auto& e : report_->TakeDataErrors()) {
        if (opt_.headless) {
            Stop(3, e.message);
        } else if (!e.canPlayOn) {
            Stop(3, e.message);
            ShowErrorScreen(e.message);
        } else {
            std::fprintf(stderr, "beatrunner: %s\n", e.message.c_str());
            Engine::Log::FileOnly("error", e.message);
        }
        if (quit_) return false;
    }
    // An output that cannot be written: the run cannot do what it was asked.
    if (trace_ && !trace_->ok()) {
        Stop(2, trace_->error());
        return false;
    }
    return true;
}

void GameRunner::AfterStartup() {
    auto& gm = Bontu::Model::GameManager::Instance();
    for (auto& [name, on] : opt_.options) {
        // The names are those of the saved options, known once start-up has read them.
        std::string known;
        bool found = false;
        for (auto& option : gm.settingData.options) {
            found = found || option.name == name;
            known += (known.empty() ? "" : ", ") + option.name;
        }
        if (!found) {
            Stop(2,
                 "--option: there is no option \"" + name + "\" (the options are " + known + ")");
            return;
        }
        gm.settingData.SetOptionValue(name, on);
    }
    if (opt_.audioOffsetMs) {
        std::string clamped = gm.settingData.SetAudioOffset(*opt_.audioOffsetMs);
        if (!clamped.empty()) std::cerr << "warning: --audio-offset: " << clamped << std::endl;
    }
    if (opt_.level > 0) {
        int count = GameConfig::levelConfigData
                        ? static_cast<int>(GameConfig::levelConfigData->leveldata.size())
                        : 0;
        if (opt_.level > count) {
            Stop(2, "there is no level " + std::to_string(opt_.level));
            return;
        }
        const auto& record =
            GameConfig::levelConfigData->leveldata[static_cast<size_t>(opt_.level - 1)];
        if (record.comingSoon) {
            Stop(2,
                 "level " + std::to_string(opt_.level) + " \"" + record.name + "\" is coming soon");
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
    frameDt_ = dt * Engine::Time::timeScale();
    if (report_->playStarted()) FeedInput(Engine::Time::time() + frameDt_);
}

void GameRunner::FeedInput(double until) {
    // Every event up to that game time, at its own time: it acts on the first fixed step
    // at or after it, whatever the frame length.
    if (!input_) return;
    double start = report_->playStart();
    if (opt_.touch) {
        // As a phone gives them: finger events that the next frame's event pump reads, so
        // those due within that frame are queued now.
        input_->Advance(until + frameDt_ - start, [](const InputEvent& e) {
            SDL_Event ev{};
            ev.type = e.down ? SDL_FINGERDOWN : SDL_FINGERUP;
            ev.tfinger.timestamp = SDL_GetTicks();
            ev.tfinger.touchId = 1;
            ev.tfinger.fingerId = 1;
            ev.tfinger.x = ev.tfinger.y = 0.5f;
            ev.tfinger.pressure = e.down ? 1.f : 0.f;
            SDL_PushEvent(&ev);
        });
        return;
    }
    input_->Advance(until - start, [start](const InputEvent& e) {
        Engine::Input::InjectKeyAt(Engine::Input::Key::Space, e.down, start + e.time);
    });
}

void GameRunner::AfterFrame() {
    while (nextShot_ < opt_.screenshots.size()) {
        auto& shot = opt_.screenshots[nextShot_];
        if (Engine::Time::time() + 1e-9 < shot.seconds) break;
        std::string error;
        ++nextShot_;
        if (!Engine::Platform::Screenshot(shot.file, &error)) {
            Stop(2, error);
            return;
        }
    }
}

void GameRunner::KeepPaceWithRecordedSound(double dt) {
    // A headless run that writes its sound to a file (the disk driver) goes no faster
    // than the sound is written, so the recording keeps the game's time.
    const char* driver = SDL_GetCurrentAudioDriver();
    if (!driver || std::string(driver) != "disk" || Engine::AudioListener::OutputClock() < 0)
        return;
    double until = Engine::Time::unscaledTime() + dt;
    for (int waited = 0; Engine::AudioListener::OutputClock() < until && waited < 2000; ++waited)
        SDL_Delay(1);
}

double GameRunner::HeadlessFrameSeconds() {
    if (opt_.frameJitter <= 0) return opt_.frameDt;
    // An irregular but repeatable sequence: its own generator, so the game's random
    // numbers stay the same.
    if (!jitter_) jitter_ = std::make_unique<std::mt19937>(opt_.seed.value_or(1));
    std::uniform_real_distribution<double> d(1 - opt_.frameJitter, 1 + opt_.frameJitter);
    return opt_.frameDt * d(*jitter_);
}

bool GameRunner::ShotDue(double dt) const {
    double next = Engine::Time::time() + dt * Engine::Time::timeScale();
    return nextShot_ < opt_.screenshots.size() &&
           next + 1e-9 >= opt_.screenshots[nextShot_].seconds;
}

double GameRunner::RunSeconds() const { return std::max(Engine::Time::time(), runRealTime_); }

bool GameRunner::ShouldStop() const {
    if (quit_) return true;
    if (opt_.frames) return frames_ >= *opt_.frames;
    if (opt_.seconds && RunSeconds() >= *opt_.seconds) return true;
    if (opt_.quitOnEnd && levelOpened_) {
        const auto& visit = report_->visit();
        if (visit.completed || visit.attemptOver) return true;
    }
    if (!opt_.headless) return false;
    // A headless run always stops by itself: after its screenshots, or at a limit.
    if (!opt_.seconds && !opt_.quitOnEnd && nextShot_ >= opt_.screenshots.size()) {
        double limit = opt_.screenshots.empty() ? 10.0 : 0.0;
        if (RunSeconds() >= limit && frames_ > 0) return true;
    }
    if (opt_.quitOnEnd && RunSeconds() > 1200) return true;
    return false;
}

void GameRunner::ShowErrorScreen(const std::string& message) {
    // A page shows it beside the game.
    if (Engine::Platform::ShowOnPage("Beatrunner cannot start", message)) return;
    // Shown until the player closes the window.
    auto font = Engine::Font::Load("Fonts/LeagueSpartan-Bold");
    if (!font) {
        Engine::Platform::ShowErrorBox("Beatrunner cannot start", message);
        return;
    }
    while (Engine::Platform::PumpEvents()) {
        if (Engine::Input::GetKeyDown(Engine::Input::Key::Escape)) break;
        Engine::Vec2 size = Engine::Platform::ScreenSize();
        Engine::DrawKey key{1000, 0, 0};
        font->DrawText("Beatrunner cannot start", {40, size.y * 0.35f}, 48, {1, 0.35f, 0.5f, 1},
                       key);
        font->DrawText(message, {40, size.y * 0.35f + 80}, 24, {1, 1, 1, 1}, key);
        font->DrawText("Reinstall the game or press Escape to quit.", {40, size.y * 0.35f + 130},
                       24, {0.7f, 0.7f, 0.8f, 1}, key);
        Engine::Platform::Present();
        SDL_Delay(16);
    }
}

}  // namespace App
