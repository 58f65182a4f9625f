/*
 * Shows one level's record on its page and starts that level from the play button. SetUp keeps a
 * copy of the record, and OnPlay later reads the unlock flag and the id from it, so SetUp has to
 * come first. It hides the progress block and the play button where needed but does not show them
 * again, which suits a page newly built for each record.
 */
#include "game/gameui/LevelSelectItem.h"

#include "game/audio/AudioManager.h"
#include "game/config/GameConfig.h"
#include "game/gameui/Coin.h"
#include "game/gameui/PercentDisplay.h"
#include "game/model/GameManager.h"
#include "game/utilities/GameScenesLoader.h"

namespace Bontu::GameUI {

BR_REGISTER_COMPONENT(Bontu::GameUI::LevelSelectItem)

namespace {
void Show(const Engine::Ref<Engine::GameObject>& obj, bool on) {
    if (obj) obj->SetActive(on);
}
}  // namespace

int LevelSelectItem::GetDifficulty(const std::string& str) {
    static const std::pair<const char*, int> table[] = {{"Easy", 0},   {"Normal", 1}, {"Hard", 2},
                                                        {"Harder", 3}, {"Insane", 4}, {"Demon", 5},
                                                        {"lock", 9}};
    // The match is exact and case-sensitive. "Hard" gives 2, while "hard" or an unknown text falls
    // through to 0, the same icon as "Easy".
    for (auto& [name, icon] : table)
        if (str == name) return icon;
    return 0;
}

void LevelSelectItem::OnEnable() {
    if (wired_) return;
    wired_ = true;
    if (playBtn) playBtn->onClick.AddListener([this] { OnPlay(); });
}

void LevelSelectItem::OnPlay() {
    if (auto* audio = Config::GameConfig::audioManager) audio->PlayAudioPLay();
    Config::GameConfig::checkpoint = false;
    // A locked level stops here, after the sound has played and the checkpoint flag has been
    // cleared.
    if (!data.unlock) return;
    // The level is chosen before the game scene is asked for, so that the choice is in place when
    // it loads.
    Model::GameManager::Instance().levelData.SetLevel(levelId);
    Utilities::GameScenesLoader::LoadMainGame({});
}

void LevelSelectItem::SetUp(const Model::leveldata& leveldata) {
    data = leveldata;
    levelId = leveldata.id;
    // Ids count from 0 and the label from 1, so id 0 reads "1".
    if (levelIdText) levelIdText->SetText(std::to_string(leveldata.id + 1));
    if (levelNameText)
        levelNameText->SetText(" <sprite=" + std::to_string(GetDifficulty(leveldata.difficulty)) +
                               "> " + leveldata.name);
    ShowPercent(normalMode.get(), progressNormalText.get(), leveldata.normalMode);
    ShowPercent(practiceMode.get(), progressPacticeText.get(), leveldata.practiceMode);
    Show(lockIcon, !leveldata.unlock);
    // A locked page has no progress to show, so its block is hidden and the item moves to the
    // position marked for the locked layout.
    if (!leveldata.unlock) {
        if (coin) coin->gameObject()->SetActive(false);
        Show(processObj, false);
        if (itemSample && lockTransSample)
            itemSample->transform().SetPosition(lockTransSample->transform().position());
    }
    if (coin) coin->Show(leveldata.coin);
    Show(comingSoon, leveldata.comingSoon);
    if (leveldata.comingSoon) {
        Show(processObj, false);
        if (playBtn) playBtn->gameObject()->SetActive(false);
    }
}

}  // namespace Bontu::GameUI
