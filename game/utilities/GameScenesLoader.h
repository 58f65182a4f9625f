#pragma once
// Every change of scene: behind the curtain when there is one, else at once.
#include <functional>
#include <string>

namespace Bontu::Utilities {

class GameScenesLoader {
public:
    static inline const std::string mainGame = "MainGame";
    static inline const std::string mainMenu = "MainMenu";
    static inline const std::string preLoader = "PreLoader";
    static inline const std::string levelSelect = "LevelSelect";
    static inline const std::string buildMap = "MapBuild";

    // `onCompleted` (may be empty) runs while the old scene still shows, right before
    // the load.
    static void LoadMainGame(std::function<void()> onCompleted);
    static void LoadMainMenu(std::function<void()> onCompleted);
    static void LoadLevelSelect(std::function<void()> onCompleted);
    // Reloads the scene that is active now.
    static void ResetScene(std::function<void()> onCompleted);

private:
    static void Change(const std::string& sceneName, std::function<void()> onCompleted);
};

}  // namespace Bontu::Utilities
