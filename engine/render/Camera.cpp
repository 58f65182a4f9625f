/*
 * Keeps a list of the enabled cameras and converts between world, screen and viewport coordinates.
 * pixelRect turns the normalised viewport into pixels, ProjectionOf derives scale and centre from
 * that, and WorldToView supplies the inverse pose. ViewFrom joins them into one matrix: drawing
 * passes drawOffset, while the point conversions pass no offset. World y runs up and screen y
 * down, hence the sign changes on y.
 */
#include "engine/render/Camera.h"

#include <algorithm>

namespace Engine {

BR_REGISTER_COMPONENT(Engine::Camera)

namespace {
std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> all;
    return all;
}

// Screen pixels per world unit along x and y, and the viewport's centre.
struct Projection {
    float sx, sy, cx, cy;
};
Projection ProjectionOf(const Rect& vp, float orthographicSize, float aspect) {
    // The floor keeps a zero size from dividing by zero. An 800 x 600 viewport with size 5 and
    // aspect 4/3 gives 60 pixels per unit on both axes; a set aspect of 2 lowers sx to 40.
    float size = std::max(orthographicSize, 1e-6f);
    return {vp.width / (2 * size * aspect), vp.height / (2 * size), vp.x + vp.width * 0.5f,
            vp.y + vp.height * 0.5f};
}
}  // namespace

void Camera::OnEnable() {
    // A camera enabled again joins the back of the list, so enable order decides which one main()
    // falls back to.
    if (!registered_) Cameras().push_back(this);
    registered_ = true;
}

void Camera::OnDisable() {
    auto& all = Cameras();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    registered_ = false;
}

const std::vector<Camera*>& Camera::All() { return Cameras(); }

Camera* Camera::main() {
    for (auto* c : Cameras())
        if (c->isActiveAndEnabled() && c->CompareTag("MainCamera")) return c;
    for (auto* c : Cameras())
        if (c->isActiveAndEnabled()) return c;
    return nullptr;
}

Rect Camera::pixelRect() const {
    Vec2 s = Draw::ScreenSize();
    float x = Mathf::Clamp01(rect.x), y = Mathf::Clamp01(rect.y);
    float w = Mathf::Clamp(rect.width, 0, 1 - x), h = Mathf::Clamp(rect.height, 0, 1 - y);
    // The top edge is what remains above the rect: y 0 and height 0.5 on a 1000 pixel screen start
    // at 500.
    return {x * s.x, (1 - y - h) * s.y, w * s.x, h * s.y};
}

float Camera::aspect() const {
    if (aspectOverride_ > 0) return aspectOverride_;
    Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

float Camera::pixelsPerUnit() const {
    Rect r = pixelRect();
    return orthographicSize > 1e-6f ? r.height / (2 * orthographicSize) : 0;
}

Mat34 Camera::WorldToView(Vec3 offset) const {
    // Inverse of the camera's rigid pose (scale does not affect the view).
    Vec3 p = transform().position() + offset;
    Quat inv = transform().rotation().Inverse();
    Mat34 r = Mat34::TRS({}, inv, {1, 1, 1});
    // r holds no translation yet, so Point only rotates the negated position.
    Vec3 t = r.Point(-p);
    r.m[0][3] = t.x;
    r.m[1][3] = t.y;
    r.m[2][3] = t.z;
    return r;
}

RenderView Camera::View(int pass) const { return ViewFrom(pass, drawOffset); }

RenderView Camera::ViewFrom(int pass, Vec3 offset) const {
    RenderView v;
    v.camera = this;
    v.viewport = pixelRect();
    v.pass = pass;
    const Projection p = ProjectionOf(v.viewport, orthographicSize, aspect());
    v.pixelsPerUnit = p.sy;
    Mat34 view = WorldToView(offset);
    for (int j = 0; j < 4; ++j) {
        v.worldToScreen.m[0][j] = view.m[0][j] * p.sx;
        v.worldToScreen.m[1][j] = -view.m[1][j] * p.sy;
        v.worldToScreen.m[2][j] = view.m[2][j];
    }
    // The centre is added after scaling, so it shifts the result in plain pixels.
    v.worldToScreen.m[0][3] += p.cx;
    v.worldToScreen.m[1][3] += p.cy;
    return v;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    return ViewFrom(0, {}).worldToScreen.Point(world);
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    const Projection p = ProjectionOf(pixelRect(), orthographicSize, aspect());
    // An empty viewport has scale 0; dividing by 1 instead keeps the result finite.
    Vec3 local{(screen.x - p.cx) / (p.sx > 0 ? p.sx : 1),
               -(screen.y - p.cy) / (p.sy > 0 ? p.sy : 1), screen.z};
    return transform().position() + transform().rotation() * local;
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    Vec3 s = WorldToScreenPoint(world);
    Rect r = pixelRect();
    return {r.width > 0 ? (s.x - r.x) / r.width : 0, r.height > 0 ? 1 - (s.y - r.y) / r.height : 0,
            s.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 vp) const {
    Rect r = pixelRect();
    return ScreenToWorldPoint({r.x + vp.x * r.width, r.y + (1 - vp.y) * r.height, vp.z});
}

}  // namespace Engine
