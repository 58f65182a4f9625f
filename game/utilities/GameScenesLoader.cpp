/*
 * Funnels the public scene requests into Change, which hands the name and callback to the live
 * ChangeScene or, with none, runs the callback and loads directly.
 */
#include "game/utilities/GameScenesLoader.h"

#include "engine/core/World.h"
#include "game/utilities/ChangeScene.h"

namespace Bontu::Utilities {

void GameScenesLoader::Change(const std::string& sceneName, std::function<void()> onCompleted) {
    if (auto* curtain = ChangeScene::instance) {
        curtain->ChangeLevel(sceneName, std::move(onCompleted));
        return;
    }
    // Same order as behind the curtain: callback first, then the load request.
    if (onCompleted) onCompleted();
    Engine::World::Get().LoadScene(sceneName);
}

void GameScenesLoader::LoadMainGame(std::function<void()> onCompleted) {
    Change(mainGame, std::move(onCompleted));
}
void GameScenesLoader::LoadMainMenu(std::function<void()> onCompleted) {
    Change(mainMenu, std::move(onCompleted));
}
void GameScenesLoader::LoadLevelSelect(std::function<void()> onCompleted) {
    Change(levelSelect, std::move(onCompleted));
}
void GameScenesLoader::ResetScene(std::function<void()> onCompleted) {
    // The name is read at the call, before any fade begins.
    Change(Engine::World::Get().sceneName(), std::move(onCompleted));
}

}  // namespace Bontu::Utilities
