#pragma once
// The configuration records read at start-up from the seven "Datas/..." resources.
// JSON keys are the field names below; read-only reference data once loaded.
#include <string>
#include <vector>

#include "engine/core/Reflect.h"
#include "game/model/CharacterGroupData.h"

namespace Bontu::Model {

// One character group's selection; also the saved element of `_characters`.
struct _Character {
    std::string name;
    int id = 0;
    int length = 0;
    int unlockCount = 0;
    int currentId = 0;
    bool isCharacter = false;
    BR_FIELDS(name, id, length, unlockCount, currentId, isCharacter)
};

// "Datas/CharacterConfig": default selection and the colour palette.
struct CharacterModelData {
    std::vector<_Character> characterGroups;
    std::vector<float> unLockColors;
    // Palette entries as hexadecimal digits without "#".
    std::vector<std::string> colors;
    BR_FIELDS(characterGroups, unLockColors, colors)
};

// A level's five start colours as "#rrggbb" texts.
struct ColorData {
    std::string background;
    std::string ground;
    std::string line;
    std::string obj;
    std::string deco;
    BR_FIELDS(background, ground, line, obj, deco)
};

// One level; the saved copy also carries the player's counters and results.
struct leveldata {
    int id = 0;
    int characterId = 0;
    std::string name;
    std::string color;
    ColorData mapColor;
    int bgId = 0;
    int groundId = 0;
    std::string difficulty;
    bool unlock = false;
    bool comingSoon = false;
    int totalAttempt = 0;
    int totalJump = 0;
    int normalMode = 0;
    int practiceMode = 0;
    std::string description;
    int coin = 0;
    BR_FIELDS(id, characterId, name, color, mapColor, bgId, groundId, difficulty, unlock,
              comingSoon, totalAttempt, totalJump, normalMode, practiceMode, description, coin)
};

// "Datas/LevelData".
struct LevelConfigData {
    std::vector<Model::leveldata> leveldata;
    BR_FIELDS(leveldata)
};

// One on/off option of the settings screen; also saved in SettingData.
struct Option {
    int id = 0;
    std::string name;
    bool onBtn = false;
    std::string info;
    bool on = false;
    BR_FIELDS(id, name, onBtn, info, on)
};

// "Datas/GameData".
struct GameDataConfig {
    float version = 0;
    std::vector<std::string> stats;
    std::vector<Option> options;
    // The only addresses the game opens: its store page (the page address prefix and the
    // application's package identifier) and its web site.
    std::string storePagePrefix;
    std::string packageId;
    std::string webSite;
    BR_FIELDS(version, stats, options, storePagePrefix, packageId, webSite)
};

struct Achievement {
    std::string id;
    std::string game;
    std::string name;
    std::string rewardType;
    int rewardID = 0;
    std::string description;
    int progress = 0;
    std::string icon;
    // How the progress is reached (configuration): "levels" (every level id of `levels`
    // completed), "jumps", "attempts", "coins" (totals reaching `target`), "practice" (any
    // level completed in practice mode), "paint" (colours other than the first unlocked).
    std::string goal;
    int target = 0;
    std::vector<int> levels;
    BR_FIELDS(id, game, name, rewardType, rewardID, description, progress, icon, goal, target,
              levels)
};

// "Datas/Achievement".
struct AchievementDataConfig {
    std::vector<Achievement> achievements;
    BR_FIELDS(achievements)
};

// "Datas/CharacterData": movement data per vehicle mode.
struct CharacterDataConfig {
    std::vector<CharacterGroupData> characterGroups;
    BR_FIELDS(characterGroups)
};

// Horizontal speeds (units per second) of the five speed settings.
struct SpeedData {
    float orangeSpeed = 0;
    float blueSpeed = 0;
    float greenSpeed = 0;
    float pinkSpeed = 0;
    float redSpeed = 0;
    BR_FIELDS(orangeSpeed, blueSpeed, greenSpeed, pinkSpeed, redSpeed)
};

// Launch velocities of one pad or ring colour for one vehicle mode.
struct ItemParam {
    int id = 0;
    std::string name;
    float normalVelocity = 0;
    float smallVelocity = 0;
    BR_FIELDS(id, name, normalVelocity, smallVelocity)
};

struct ItemData {
    int id = 0;
    std::string name;
    std::vector<ItemParam> parameter;
    BR_FIELDS(id, name, parameter)
};

// "Datas/ItemData".
struct ItemDataConfig {
    SpeedData speeds;
    std::vector<ItemData> pads;
    std::vector<ItemData> rings;
    BR_FIELDS(speeds, pads, rings)
};

}  // namespace Bontu::Model

namespace Bontu::GameUI {

// "Datas/Tutorial": the text of each tutorial page.
struct TutorialDataConfig {
    std::vector<std::string> tutorials;
    BR_FIELDS(tutorials)
};

}  // namespace Bontu::GameUI
