#pragma once
// The ads and services managers on the simulated providers, with injected faults and a
// remote-configuration file, driven by world frames (game time, no sleeping).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/render/Draw.h"
#include "engine/services/Dispatcher.h"
#include "engine/services/LocalAppServices.h"
#include "engine/services/Services.h"
#include "engine/services/SimulatedAds.h"
#include "game/services/AdmobManager.h"
#include "game/services/FireBaseManager.h"

namespace Fixture {

class Services : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::World::Get().Reset();
        Engine::Draw::SetEnabled(false);
        FireBaseManager::ResetForTests();
        AdmobManager::SetClock([this] { return wallClock; });
        dir = std::filesystem::temp_directory_path() /
              ("br-services-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        Engine::World::Get().Reset();
        Engine::Services::Reset();
        AdmobManager::SetClock(nullptr);
        Engine::Draw::SetEnabled(true);
        std::filesystem::remove_all(dir);
    }

    std::string RemoteFile(const std::string& text) {
        auto path = (dir / "remote.json").string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // Puts the simulated providers in place; `remote` is a remote-configuration file
    // text, or empty for none (no network).
    void UseProviders(Engine::Services::AdsFaults faults, const std::string& remote = "") {
        auto simulated = std::make_unique<Engine::Services::SimulatedAds>(faults, 0);
        ads = simulated.get();
        Engine::Services::Use(std::move(simulated),
                              std::make_unique<Engine::Services::LocalAppServices>(
                                  remote.empty() ? "" : RemoteFile(remote)));
    }
    void MakeManagers() {
        auto& w = Engine::World::Get();
        firebase = w.CreateObject("FireBaseManager")->AddComponent<FireBaseManager>();
        admob = w.CreateObject("AdmobManager")->AddComponent<AdmobManager>();
    }
    // Game seconds in frames of 0.05 s.
    void Run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += kFrame) Engine::World::Get().Frame(kFrame);
    }
    // Opens an empty scene: what is kept across scene loads stays.
    void LoadScene() {
        std::filesystem::create_directories(dir / "Scenes");
        std::ofstream(dir / "Scenes/Empty.json") << R"({"objects": []})";
        Engine::Resources::SetDataRoot(dir.string());
        ASSERT_TRUE(Engine::World::Get().LoadSceneNow("Empty"));
    }
    bool FullScreenShown() const { return ads->visible().fullScreen; }

    static constexpr double kFrame = 0.05;
    std::filesystem::path dir;
    double wallClock = 1000;
    Engine::Services::SimulatedAds* ads = nullptr;
    FireBaseManager* firebase = nullptr;
    AdmobManager* admob = nullptr;
};

}  // namespace Fixture
