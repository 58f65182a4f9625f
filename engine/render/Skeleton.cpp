/*
 * Loads skeletal animations from JSON and draws posed copies of them. Load caches one SkeletonData
 * per path, built by Parse, which turns bone and slot names into indices; skeletons and animation
 * states point into that shared data. To play, AnimationState::Update advances the time, Apply
 * rebuilds the bones from the setup pose with the animation on top, and Skeleton::Draw submits one
 * quad per visible slot. Draw reads the world matrices that UpdateWorld fills, so a direct change
 * to a bone needs UpdateWorld before it shows. Problems are logged once per message text.
 */
#include "engine/render/Skeleton.h"

#include <array>
#include <cmath>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Renderer.h"

namespace Engine {

namespace {

using nlohmann::json;

void ReportOnce(const std::string& message) {
    static std::unordered_set<std::string> seen;
    if (seen.insert(message).second) Log::Error(message);
}

// Reads values out of the JSON and keeps the first error. Readers carry on with a default after a
// failure, so Parse needs no early exit at each field; it checks the error once at the end and
// throws the half-built data away.
struct Parser {
    std::string source, error;
    void Fail(const std::string& where, const std::string& what) {
        if (error.empty()) error = source + ": " + where + ": " + what;
    }
    float Num(const json& j, const char* k, float def, const std::string& w) {
        if (!j.contains(k)) return def;
        if (!j[k].is_number()) {
            Fail(w + "/" + k, "must be a number");
            return def;
        }
        return j[k].get<float>();
    }
    // Text at j[k]; `def` when absent, and reported when of another kind.
    std::string Str(const json& j, const char* k, std::string def, const std::string& w) {
        if (!j.contains(k)) return def;
        if (!j[k].is_string()) {
            Fail(w + "/" + k, "must be text");
            return def;
        }
        return j[k].get<std::string>();
    }
    bool Color4(const json& j, Color& out, const std::string& w) {
        if (!j.is_array() || j.size() < 3 || j.size() > 4) {
            Fail(w, "a colour is [r, g, b] or [r, g, b, a]");
            return false;
        }
        float v[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) {
                Fail(w, "colour channels must be numbers");
                return false;
            }
            v[i] = j[i].get<float>();
        }
        out = {v[0], v[1], v[2], v[3]};
        return true;
    }
    // Keys [[t, v...], ...] with `n` numbers after the time.
    bool Keys(const json& arr, int n, const std::string& w,
              std::vector<std::array<float, 5>>& out) {
        // n must be 4 at most, as a key holds five floats. Keys are appended to out, so the caller
        // clears it between lists, and on failure out may hold the keys read so far.
        if (!arr.is_array()) {
            Fail(w, "must be a list of keys");
            return false;
        }
        for (size_t i = 0; i < arr.size(); ++i) {
            const json& k = arr[i];
            if (!k.is_array() || static_cast<int>(k.size()) != n + 1) {
                Fail(w + "/" + std::to_string(i),
                     "a key has " + std::to_string(n + 1) + " numbers");
                return false;
            }
            std::array<float, 5> v{1, 1, 1, 1, 1};
            for (int c = 0; c <= n; ++c) {
                if (!k[static_cast<size_t>(c)].is_number()) {
                    Fail(w + "/" + std::to_string(i), "key values must be numbers");
                    return false;
                }
                v[static_cast<size_t>(c)] = k[static_cast<size_t>(c)].get<float>();
            }
            out.push_back(v);
        }
        // The file may list keys in any order, while Sample needs them by time. The stable sort
        // keeps keys with equal times in file order, which makes a sudden jump possible.
        std::stable_sort(out.begin(), out.end(), [](auto& a, auto& b) { return a[0] < b[0]; });
        return true;
    }
};

// Value of a timeline at time t: held at the first and last key outside their range, blended
// between the two neighbours inside it. Keys of 0 at time 0 and 90 at time 1 give 22.5 at 0.25. An
// empty list gives def, which callers set to the value that changes nothing.
template <class T, class L>
T Sample(const std::vector<SkeletonData::Key<T>>& keys, float t, T def, L lerp) {
    if (keys.empty()) return def;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    for (size_t i = 1; i < keys.size(); ++i)
        if (t < keys[i].time) {
            const auto& a = keys[i - 1];
            const auto& b = keys[i];
            float f = b.time > a.time ? (t - a.time) / (b.time - a.time) : 0;
            return lerp(a.value, b.value, f);
        }
    return keys.back().value;
}

}  // namespace

// Linear search; the first of two equal names wins. While Parse runs, it sees just the bones added
// so far.
int SkeletonData::FindBone(const std::string& n) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == n) return static_cast<int>(i);
    return -1;
}
int SkeletonData::FindSlot(const std::string& n) const {
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].name == n) return static_cast<int>(i);
    return -1;
}
const SkeletonData::Skin* SkeletonData::FindSkin(const std::string& n) const {
    for (auto& s : skins)
        if (s.name == n) return &s;
    return nullptr;
}
const SkeletonData::Animation* SkeletonData::FindAnimation(const std::string& n) const {
    for (auto& a : animations)
        if (a.name == n) return &a;
    return nullptr;
}
const SkeletonData::Attachment* SkeletonData::Skin::Find(int slot, const std::string& n) const {
    if (slot < 0 || static_cast<size_t>(slot) >= slots.size()) return nullptr;
    for (auto& [name, a] : slots[static_cast<size_t>(slot)])
        if (name == n) return &a;
    return nullptr;
}

// Reads bones, slots, skins and animations in that order, because the later sections refer by name
// to the earlier ones. A bad name puts -1 in the data, but it also sets the error, so such data is
// not returned.
std::shared_ptr<SkeletonData> SkeletonData::Parse(const std::string& text,
                                                  const std::string& source, std::string* error) {
    Parser p{source, {}};
    auto d = std::make_shared<SkeletonData>();
    d->source = source;
    json j = json::parse(text, nullptr, false);
    auto done = [&]() -> std::shared_ptr<SkeletonData> {
        if (p.error.empty()) return d;
        if (error) *error = p.error;
        return nullptr;
    };
    if (j.is_discarded() || !j.is_object()) {
        p.Fail("/", "not valid JSON");
        return done();
    }
    d->atlas = p.Str(j, "atlas", "", "");
    if (!j.contains("bones") || !j["bones"].is_array() || j["bones"].empty()) {
        p.Fail("/bones", "needs at least one bone");
        return done();
    }
    for (size_t i = 0; i < j["bones"].size(); ++i) {
        const json& b = j["bones"][i];
        std::string w = "/bones/" + std::to_string(i);
        Bone bone;
        bone.name = p.Str(b, "name", "", w);
        if (bone.name.empty()) p.Fail(w + "/name", "is missing");
        if (b.contains("parent")) {
            // Only bones already in the list are found, so a parent has a lower index than its
            // children; UpdateWorld relies on this to finish in one pass.
            bone.parent = d->FindBone(p.Str(b, "parent", "", w));
            if (bone.parent < 0) p.Fail(w + "/parent", "names no earlier bone");
        }
        bone.x = p.Num(b, "x", 0, w);
        bone.y = p.Num(b, "y", 0, w);
        bone.rotation = p.Num(b, "rotation", 0, w);
        bone.scaleX = p.Num(b, "scaleX", 1, w);
        bone.scaleY = p.Num(b, "scaleY", 1, w);
        d->bones.push_back(bone);
    }
    if (j.contains("slots") && j["slots"].is_array())
        for (size_t i = 0; i < j["slots"].size(); ++i) {
            const json& s = j["slots"][i];
            std::string w = "/slots/" + std::to_string(i);
            Slot slot;
            slot.name = p.Str(s, "name", "", w);
            if (slot.name.empty()) p.Fail(w + "/name", "is missing");
            slot.bone = d->FindBone(p.Str(s, "bone", d->bones[0].name, w));
            if (slot.bone < 0) p.Fail(w + "/bone", "names no bone");
            if (s.contains("color")) p.Color4(s["color"], slot.color, w + "/color");
            slot.attachment = p.Str(s, "attachment", "", w);
            d->slots.push_back(slot);
        }
    if (j.contains("skins") && j["skins"].is_object())
        for (auto& [skinName, sj] : j["skins"].items()) {
            Skin skin;
            skin.name = skinName;
            // One entry per skeleton slot, so slot indices work for each skin, even where it has
            // nothing for a slot.
            skin.slots.resize(d->slots.size());
            std::string w = "/skins/" + skinName;
            if (!sj.is_object()) {
                p.Fail(w, "must be an object of slots");
                continue;
            }
            for (auto& [slotName, aj] : sj.items()) {
                int slot = d->FindSlot(slotName);
                if (slot < 0) {
                    p.Fail(w + "/" + slotName, "names no slot");
                    continue;
                }
                for (auto& [attName, att] : aj.items()) {
                    std::string aw = w + "/" + slotName + "/" + attName;
                    Attachment a;
                    a.region = p.Str(att, "region", attName, aw);
                    a.x = p.Num(att, "x", 0, aw);
                    a.y = p.Num(att, "y", 0, aw);
                    a.rotation = p.Num(att, "rotation", 0, aw);
                    a.width = p.Num(att, "width", 0, aw);
                    a.height = p.Num(att, "height", 0, aw);
                    skin.slots[static_cast<size_t>(slot)].emplace_back(attName, std::move(a));
                }
            }
            d->skins.push_back(std::move(skin));
        }
    if (j.contains("animations") && j["animations"].is_object())
        for (auto& [animName, aj] : j["animations"].items()) {
            Animation anim;
            anim.name = animName;
            std::string w = "/animations/" + animName;
            // The animation lasts until its latest key of any kind: keys at 0, 0.5 and 1.2 give
            // 1.2.
            auto grow = [&](float t) { anim.duration = std::max(anim.duration, t); };
            if (aj.contains("bones") && aj["bones"].is_object())
                for (auto& [boneName, bj] : aj["bones"].items()) {
                    BoneTimeline tl;
                    tl.bone = d->FindBone(boneName);
                    std::string bw = w + "/bones/" + boneName;
                    if (tl.bone < 0) {
                        p.Fail(bw, "names no bone");
                        continue;
                    }
                    std::vector<std::array<float, 5>> keys;
                    if (bj.contains("rotate") && p.Keys(bj["rotate"], 1, bw + "/rotate", keys))
                        for (auto& k : keys) tl.rotate.push_back({k[0], k[1]}), grow(k[0]);
                    // Keys appends, so without this the rotation keys would turn up among the
                    // translations.
                    keys.clear();
                    if (bj.contains("translate") &&
                        p.Keys(bj["translate"], 2, bw + "/translate", keys))
                        for (auto& k : keys)
                            tl.translate.push_back({k[0], {k[1], k[2]}}), grow(k[0]);
                    keys.clear();
                    if (bj.contains("scale") && p.Keys(bj["scale"], 2, bw + "/scale", keys))
                        for (auto& k : keys) tl.scale.push_back({k[0], {k[1], k[2]}}), grow(k[0]);
                    anim.bones.push_back(std::move(tl));
                }
            if (aj.contains("slots") && aj["slots"].is_object())
                for (auto& [slotName, sj] : aj["slots"].items()) {
                    SlotTimeline tl;
                    tl.slot = d->FindSlot(slotName);
                    std::string sw = w + "/slots/" + slotName;
                    if (tl.slot < 0) {
                        p.Fail(sw, "names no slot");
                        continue;
                    }
                    std::vector<std::array<float, 5>> keys;
                    if (sj.contains("color") && p.Keys(sj["color"], 4, sw + "/color", keys))
                        for (auto& k : keys)
                            tl.color.push_back({k[0], {k[1], k[2], k[3], k[4]}}), grow(k[0]);
                    if (sj.contains("attachment") && sj["attachment"].is_array())
                        for (auto& k : sj["attachment"]) {
                            if (!k.is_array() || k.size() != 2 || !k[0].is_number() ||
                                !(k[1].is_string() || k[1].is_null())) {
                                p.Fail(sw + "/attachment",
                                       "a key is [time, \"name\"] or [time, null]");
                                break;
                            }
                            // null becomes an empty name, which AttachmentOf reads as nothing to
                            // draw. These keys stay in file order.
                            tl.attachment.push_back(
                                {k[0].get<float>(), k[1].is_null() ? "" : k[1].get<std::string>()});
                            grow(k[0].get<float>());
                        }
                    anim.slots.push_back(std::move(tl));
                }
            // A given duration replaces the one found from the keys, even when it is shorter; a
            // longer one holds the last pose before looping.
            if (aj.contains("duration")) anim.duration = p.Num(aj, "duration", anim.duration, w);
            d->animations.push_back(std::move(anim));
        }
    return done();
}

std::shared_ptr<const SkeletonData> SkeletonData::Load(const std::string& path) {
    static std::unordered_map<std::string, std::shared_ptr<const SkeletonData>> cache;
    auto it = cache.find(path);
    if (it != cache.end()) return it->second;
    std::shared_ptr<const SkeletonData> d;
    if (auto text = Resources::ReadFile(path + ".json")) {
        std::string error;
        d = Parse(*text, path + ".json", &error);
        if (!d) ReportOnce(error);
    } else {
        ReportOnce("skeleton " + path + ": not found");
    }
    // Failures are cached as null too, so a missing or bad file is read once and not again on each
    // request.
    cache[path] = d;
    return d;
}

// ---- the posed skeleton ----

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    // The skin pointers lead into *data_, which the shared pointer keeps alive. data must not be
    // null; a skeleton without a "default" skin starts with none.
    default_ = data_->FindSkin("default");
    skin_ = default_;
    SetToSetupPose();
}

void Skeleton::ResetBonesToSetup() {
    bones_.resize(data_->bones.size());
    for (size_t i = 0; i < bones_.size(); ++i) {
        const auto& b = data_->bones[i];
        // The world part starts as identity at the origin and stays so until UpdateWorld runs.
        bones_[i] = {b.x, b.y, b.rotation, b.scaleX, b.scaleY, 1, 0, 0, 1, 0, 0};
    }
}

void Skeleton::SetToSetupPose() {
    ResetBonesToSetup();
    slots_.resize(data_->slots.size());
    for (size_t i = 0; i < slots_.size(); ++i) {
        slots_[i].color = data_->slots[i].color;
        slots_[i].animColor = Color::White();
        slots_[i].attachment = data_->slots[i].attachment;
    }
    UpdateWorld();
}

bool Skeleton::SetSkin(const std::string& name) {
    const SkeletonData::Skin* s = data_->FindSkin(name);
    if (!s) {
        ReportOnce("skeleton " + data_->source + ": no skin \"" + name + "\"");
        return false;
    }
    // Slot states hold attachment names, not pointers, so a new skin takes effect at the next draw
    // with nothing to rebind.
    skin_ = s;
    return true;
}

Skeleton::SlotState* Skeleton::FindSlot(const std::string& name) {
    int i = data_->FindSlot(name);
    return i < 0 ? nullptr : &slots_[static_cast<size_t>(i)];
}

bool Skeleton::SetSlotColor(const std::string& slot, Color c) {
    SlotState* s = FindSlot(slot);
    if (!s) return false;
    s->color = c;
    return true;
}

// Turns each bone's local pose into a matrix and origin in skeleton space by applying the parent's
// to it. A root at (1, 0) rotated by 90 degrees has a = 0, b = -1, c = 1, d = 0, so a child at x =
// 2, y = 0 lands at (1, 2).
void Skeleton::UpdateWorld() {
    for (size_t i = 0; i < bones_.size(); ++i) {
        BonePose& b = bones_[i];
        float r = b.rotation * kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
        float la = cs * b.scaleX, lb = -sn * b.scaleY, lc = sn * b.scaleX, ld = cs * b.scaleY;
        int parent = data_->bones[i].parent;
        if (parent < 0 || static_cast<size_t>(parent) >= i) {
            b.a = la, b.b = lb, b.c = lc, b.d = ld, b.wx = b.x, b.wy = b.y;
            continue;
        }
        const BonePose& p = bones_[static_cast<size_t>(parent)];
        b.a = p.a * la + p.b * lc;
        b.b = p.a * lb + p.b * ld;
        b.c = p.c * la + p.d * lc;
        b.d = p.c * lb + p.d * ld;
        b.wx = p.a * b.x + p.b * b.y + p.wx;
        b.wy = p.c * b.x + p.d * b.y + p.wy;
    }
}

// Looks in the worn skin first, then in "default". The fallback goes by name only: an entry found
// in the worn skin is used even if its region cannot be loaded.
const SkeletonData::Attachment* Skeleton::AttachmentOf(int slot) const {
    const std::string& name = slots_[static_cast<size_t>(slot)].attachment;
    if (name.empty()) return nullptr;
    if (skin_)
        if (auto* a = skin_->Find(slot, name)) return a;
    if (default_ && default_ != skin_) return default_->Find(slot, name);
    return nullptr;
}

void Skeleton::Draw(const Mat34& m, DrawKey key, Color tint, const Rect* cullTo) const {
    Color base = overall * tint;
    if (base.a <= 0) return;
    for (size_t s = 0; s < slots_.size(); ++s) {
        const SkeletonData::Attachment* a = AttachmentOf(static_cast<int>(s));
        if (a && !a->resolved) {
            // Set before the load, so a failed lookup is not tried again each frame. The flag and
            // the frame sit in the shared data, so one skeleton's load serves the others that use
            // it.
            a->resolved = true;
            a->frame = SpriteFrame::Load(data_->atlas.empty() ? a->region
                                                              : data_->atlas + "/" + a->region);
        }
        if (!a || !a->frame) continue;
        const SpriteFrame& f = *a->frame;
        Color c = base * slots_[s].color * slots_[s].animColor;
        if (c.a <= 0) continue;
        const BonePose& b = bones_[static_cast<size_t>(data_->slots[s].bone)];
        Vec2 size = f.WorldSize();
        float w = a->width > 0 ? a->width : size.x, h = a->height > 0 ? a->height : size.y;
        // The pivot is a fraction of the size measured from the lower left corner: 0.5 with width
        // 2 puts the left edge at -1 and the right at 1.
        float l = -f.pivot.x * w, bt = -f.pivot.y * h;
        const Vec2 local[4] = {{l, bt + h}, {l + w, bt + h}, {l + w, bt}, {l, bt}};  // TL TR BR BL
        float r = a->rotation * kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
        Vec2 corners[4];
        float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
        for (int i = 0; i < 4; ++i) {
            float ax = a->x + cs * local[i].x - sn * local[i].y,
                  ay = a->y + sn * local[i].x + cs * local[i].y;
            float sx = b.a * ax + b.b * ay + b.wx, sy = b.c * ax + b.d * ay + b.wy;
            Vec3 p = m.Point({sx, sy, 0});
            corners[i] = {p.x, p.y};
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
        // Tests the upright box around the turned quad, so it can keep a quad that lies just
        // outside but does not drop one that touches the rectangle.
        if (cullTo && (maxX < cullTo->x || minX > cullTo->x + cullTo->width || maxY < cullTo->y ||
                       minY > cullTo->y + cullTo->height))
            continue;
        // The slots share one key, so their back-to-front order rests on the order of submission.
        Draw::SubmitQuad(key, f.texture, corners, f.uv, c);
    }
}

// ---- track 0 ----

bool AnimationState::SetAnimation(int track, const std::string& name, bool loop) {
    if (!data_) return false;
    if (track != 0) {
        ReportOnce("skeleton " + data_->source +
                   ": only track 0 plays animations (asked for track " + std::to_string(track) +
                   ")");
        return false;
    }
    const SkeletonData::Animation* a = data_->FindAnimation(name);
    if (!a) {
        ReportOnce("skeleton " + data_->source + ": no animation \"" + name + "\"");
        return false;
    }
    anim_ = a;
    has_ = true;
    // Time restarts at 0 even when the same animation is set again, so callers that want it to
    // continue must check GetCurrent first.
    entry_ = {name, loop, 0, a->duration};
    return true;
}

// Ignores the track number, as track 0 is the only one that plays. The bound data stays, and the
// next Apply puts the bones back in the setup pose.
void AnimationState::ClearTrack(int) {
    has_ = false;
    anim_ = nullptr;
}

const AnimationState::TrackEntry* AnimationState::GetCurrent(int track) const {
    return has_ && track == 0 ? &entry_ : nullptr;
}

// The skeleton must come from the same data as Bind was given, because timelines address bones and
// slots by index. Starting from the setup pose each time keeps the offsets below from piling up.
// Attachments are not reset here: a slot keeps its last one until a key or other code changes it.
void AnimationState::Apply(Skeleton& sk) const {
    sk.ResetBonesToSetup();
    for (auto& s : sk.slots()) s.animColor = Color::White();
    if (has_ && anim_) {
        float t = entry_.time;
        // With duration 2 and time 5, a loop samples at 1 and a single run stays at 2. A zero
        // duration skips fmod, which would give NaN.
        if (entry_.loop && anim_->duration > 0)
            t = std::fmod(t, anim_->duration);
        else
            t = std::min(t, anim_->duration);
        // Angles blend as plain numbers, not by the shortest way round: halfway from 350 to 10 is
        // 180.
        auto lf = [](float a, float b, float f) { return a + (b - a) * f; };
        auto lv = [](Vec2 a, Vec2 b, float f) { return Vec2::Lerp(a, b, f); };
        auto lc = [](Color a, Color b, float f) { return Color::Lerp(a, b, f); };
        for (auto& tl : anim_->bones) {
            auto& b = sk.bones()[static_cast<size_t>(tl.bone)];
            b.rotation += Sample(tl.rotate, t, 0.0f, lf);
            Vec2 tr = Sample(tl.translate, t, Vec2{}, lv);
            b.x += tr.x;
            b.y += tr.y;
            Vec2 sc = Sample(tl.scale, t, Vec2{1, 1}, lv);
            b.scaleX *= sc.x;
            b.scaleY *= sc.y;
        }
        for (auto& tl : anim_->slots) {
            auto& s = sk.slots()[static_cast<size_t>(tl.slot)];
            s.animColor = Sample(tl.color, t, Color::White(), lc);
            // Names cannot be blended, so the last listed key whose time has come wins. The small
            // tolerance lets a key count when t falls short of it by rounding.
            for (auto& k : tl.attachment)
                if (k.time <= t + 1e-6f) s.attachment = k.value;
        }
    }
    sk.UpdateWorld();
}

}  // namespace Engine
