#pragma once
// A picture from an atlas sprite (or a plain colour rectangle without one), drawn
// stretched, nine-sliced by the sprite's borders, or filled partway.
#include "engine/core/Resources.h"
#include "engine/ui/Graphic.h"

namespace Engine {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
    BR_COMPONENT(Image, Graphic, sprite, imageType, fillMethod, fillOrigin, fillAmount,
                 fillClockwise, preserveAspect)
public:
    Asset<SpriteFrame> sprite;
    ImageType imageType = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right,
    // 2 top, 3 left.
    int fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;
    bool preserveAspect = false;

    void SetSprite(const std::string& path) { sprite = Asset<SpriteFrame>(path); }
    void Draw(const UIDrawArgs& args) const override;
    Vec2 PreferredSize() const override;
};

}  // namespace Engine
