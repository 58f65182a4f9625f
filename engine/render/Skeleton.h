#pragma once
// Skeletal animation in the project's own JSON format ("Skeletons/cube" =
// Skeletons/cube.json):
//   {"atlas":"Atlases/characters",
//    "bones":[{"name":"root"},{"name":"body","parent":"root","x":0,"y":0,"rotation":0,
//              "scaleX":1,"scaleY":1}],
//    "slots":[{"name":"Glow","bone":"body","color":[1,1,1,1],"attachment":"glow"}],  // back to
//    front "skins":{"cube_1":{"Glow":{"glow":{"region":"cube_1_glow","x":0,"y":0,"rotation":0,
//                                       "width":1.4,"height":1.4}}}},  // size: region's by default
//    "animations":{"animation":{"bones":{"body":{"rotate":[[t,deg]],"translate":[[t,x,y]],
//                                                 "scale":[[t,sx,sy]]}},
//                               "slots":{"Glow":{"color":[[t,r,g,b,a]],"attachment":[[t,"glow"]]}}}}}
// Units are world units. Animated rotation and translation add to the bone's setup
// pose, scale multiplies it; animated slot colours multiply the slot's colour, so a
// colour set by code survives animations. A skin "default" fills slots other skins
// leave empty.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Draw.h"

namespace Engine {

struct Mat34;

class SkeletonData {
public:
    struct Bone {
        std::string name;
        int parent = -1;
        float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    };
    struct Slot {
        std::string name;
        int bone = 0;
        Color color;
        std::string attachment;
    };
    struct Attachment {
        // Resolved on first draw, so skins that are never worn cost nothing; nullptr
        // (reported once) when the atlas lacks the region.
        mutable std::shared_ptr<const SpriteFrame> frame;
        mutable bool resolved = false;
        std::string region;
        float x = 0, y = 0, rotation = 0, width = 0, height = 0;  // size 0 = the region's
    };
    struct Skin {
        std::string name;
        // Per slot: attachments by name.
        std::vector<std::vector<std::pair<std::string, Attachment>>> slots;
        const Attachment* Find(int slot, const std::string& name) const;
    };
    template <class T>
    struct Key {
        float time;
        T value;
    };
    struct BoneTimeline {
        int bone = -1;
        std::vector<Key<float>> rotate;
        std::vector<Key<Vec2>> translate, scale;
    };
    struct SlotTimeline {
        int slot = -1;
        std::vector<Key<Color>> color;
        std::vector<Key<std::string>> attachment;
    };
    struct Animation {
        std::string name;
        float duration = 0;
        std::vector<BoneTimeline> bones;
        std::vector<SlotTimeline> slots;
    };

    std::string source;
    std::string atlas;
    std::vector<Bone> bones;
    std::vector<Slot> slots;
    std::vector<Skin> skins;
    std::vector<Animation> animations;

    int FindBone(const std::string& name) const;
    int FindSlot(const std::string& name) const;
    const Skin* FindSkin(const std::string& name) const;
    const Animation* FindAnimation(const std::string& name) const;

    // Parses skeleton text; nullptr and "<source>: <place>: <problem>" when bad.
    static std::shared_ptr<SkeletonData> Parse(const std::string& text, const std::string& source,
                                               std::string* error);
    // The cached skeleton at a path; reported once and nullptr when missing or bad.
    static std::shared_ptr<const SkeletonData> Load(const std::string& path);
};

// One posed copy of a skeleton: skin, slot colours, overall colour and alpha.
class Skeleton {
public:
    struct SlotState {
        Color color;
        Color animColor;
        std::string attachment;
        void SetColor(Color c) { color = c; }
    };
    struct BonePose {
        float x, y, rotation, scaleX, scaleY;
        float a, b, c, d, wx, wy;  // world affine in skeleton space
    };

    explicit Skeleton(std::shared_ptr<const SkeletonData> data);
    const SkeletonData& data() const { return *data_; }

    // False (reported once) when the skin does not exist; the current skin is kept.
    bool SetSkin(const std::string& name);
    const std::string& skinName() const { return skin_ ? skin_->name : empty_; }
    // nullptr when the skeleton has no such slot.
    SlotState* FindSlot(const std::string& name);
    // Skipped when the slot does not exist; false then.
    bool SetSlotColor(const std::string& slot, Color c);
    Color overall{1, 1, 1, 1};  // r, g, b and the overall alpha `a`
    float& a() { return overall.a; }

    void SetToSetupPose();
    void ResetBonesToSetup();
    std::vector<BonePose>& bones() { return bones_; }
    std::vector<SlotState>& slots() { return slots_; }
    void UpdateWorld();
    // Submits the skeleton's slots in draw order; `toScreen` maps skeleton space to
    // screen pixels.
    void Draw(const Mat34& toScreen, DrawKey key, Color tint, const Rect* cullTo) const;

private:
    const SkeletonData::Attachment* AttachmentOf(int slot) const;
    std::shared_ptr<const SkeletonData> data_;
    const SkeletonData::Skin* skin_ = nullptr;
    const SkeletonData::Skin* default_ = nullptr;
    std::vector<BonePose> bones_;
    std::vector<SlotState> slots_;
    std::string empty_;
};

// Track 0 of a skeleton's animations: one animation playing, looped or once.
class AnimationState {
public:
    struct TrackEntry {
        std::string animation;
        bool loop = false;
        float time = 0;
        float duration = 0;
        bool IsComplete() const { return !loop && time >= duration; }
    };
    // False (reported once) when the skeleton has no such animation or the track is
    // not 0; the current animation keeps playing then.
    bool SetAnimation(int track, const std::string& name, bool loop);
    void ClearTrack(int track = 0);
    const TrackEntry* GetCurrent(int track = 0) const;
    float timeScale = 1;
    void Update(float dt) {
        if (has_) entry_.time += dt * timeScale;
    }
    // Poses the skeleton at the current time.
    void Apply(Skeleton& skeleton) const;
    void Bind(const SkeletonData* data) { data_ = data; }

private:
    const SkeletonData* data_ = nullptr;
    TrackEntry entry_;
    const SkeletonData::Animation* anim_ = nullptr;
    bool has_ = false;
};

}  // namespace Engine
