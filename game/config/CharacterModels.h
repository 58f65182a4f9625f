#pragma once
// The asset registry carried by the template "CharacterModel": pictures, skeleton
// data and templates of the characters, achievements, backgrounds and ground, and the
// skeleton slot names tinted by the player's colours. A newer registry replaces the
// older one and survives scene changes.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/render/Draw.h"

namespace Bontu::Config {

using SpriteAsset = Engine::Asset<Engine::SpriteFrame>;
using TemplateAsset = Engine::Asset<Engine::Template>;

struct CharacterModel {
    std::string name;
    std::vector<TemplateAsset> character;
    BR_FIELDS(name, character)
};

// Item pictures of a group whose items are plain icons.
struct Avatar {
    int id = 0;
    std::string name;
    std::vector<SpriteAsset> icon;
    BR_FIELDS(id, name, icon)
};

class CharacterModels : public Engine::Component {
    BR_COMPONENT(CharacterModels, Engine::Component, iconGroupOn, iconGroupOff, characterModels,
                 achievementIcons, checkPointSample, characters, iconItem, EndGameEffectSample,
                 backgrounds, walls, robot_glow, robot_color1, robot_color2, spider_glow,
                 spider_color1, spider_color2, color_1, color_2, glow, changeColorSample,
                 changeAnimSample)
public:
    static inline CharacterModels* instance = nullptr;

    std::vector<SpriteAsset> iconGroupOn;
    std::vector<SpriteAsset> iconGroupOff;
    std::vector<CharacterModel> characterModels;
    std::vector<SpriteAsset> achievementIcons;
    TemplateAsset checkPointSample;
    // Skeleton data of each character group by resource path, index = group id.
    std::vector<std::string> characters;
    std::vector<Avatar> iconItem;
    TemplateAsset EndGameEffectSample;
    std::vector<SpriteAsset> backgrounds;
    std::vector<SpriteAsset> walls;
    std::vector<std::string> robot_glow = {
        "Back connector's Outer Stroke",  "Back leg's Outer Stroke",
        "Front connector's Outer Stroke", "Front foot's Outer Stroke",
        "Front leg's Outer Stroke",       "Head 1's Outer Stroke",
        "Left foot's Outer Stroke"};
    std::vector<std::string> robot_color1 = {"3", "4", "5", "6", "7", "8"};
    std::vector<std::string> robot_color2 = {"1", "2", "9", "11", "12", "13", "14"};
    std::vector<std::string> spider_glow = {"Leg 3 glow", "Leg 4 glow", "Connector glow",
                                            "Head glow",  "Leg 1 glow", "Leg 2 glow"};
    std::vector<std::string> spider_color1 = {"1", "2", "7", "8", "9", "10", "11", "12"};
    std::vector<std::string> spider_color2 = {"3", "4", "5", "6"};
    std::string color_1 = "Color 1";
    std::string color_2 = "Color 2";
    std::string glow = "Glow";
    TemplateAsset changeColorSample;
    TemplateAsset changeAnimSample;

    // The first achievement picture whose name is `name`, or null.
    const Engine::SpriteFrame* FindAchievementIcon(const std::string& name) const;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Bontu::Config
