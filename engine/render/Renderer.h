#pragma once
// The base of everything drawn in the world: sorting layer and order, the registry
// the render system walks, and the transforms renderers draw with (interpolated
// between physics steps where a body says so).
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Draw.h"

namespace Engine {

class Camera;

// An affine 3D transform: rotation and scale in the first three columns, then the
// translation.
struct Mat34 {
    float m[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    static Mat34 TRS(Vec3 t, Quat r, Vec3 s);
    Vec3 Point(Vec3 p) const {
        return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
                m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
                m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
    }
    Vec3 Translation() const { return {m[0][3], m[1][3], m[2][3]}; }
    Mat34 operator*(const Mat34& o) const;
};

// Named sorting layers, back to front; "Default" has value 0. A layer's id is its value.
namespace SortingLayers {
// The layers back to front (the game's table unless replaced).
const std::vector<std::string>& Names();
void SetNames(std::vector<std::string> backToFront);
// Value of a layer by name; an unknown name is reported once and reads as "Default".
int ValueOf(const std::string& name);
}  // namespace SortingLayers

// What a renderer needs to draw for one camera: world to screen pixels.
struct RenderView {
    const Camera* camera = nullptr;
    Mat34 worldToScreen;  // x, y in screen pixels (y down); z the depth
    Rect viewport;        // screen pixels
    float pixelsPerUnit = 100;
    int pass = 0;
    // Whether a screen-space box touches the viewport.
    bool Visible(float minX, float minY, float maxX, float maxY) const {
        return maxX >= viewport.x && minX <= viewport.x + viewport.width && maxY >= viewport.y &&
               minY <= viewport.y + viewport.height;
    }
};

class Renderer : public Component {
public:
    template <class V>
    void VisitFields(V& v) {
        Component::VisitFields(v);
        v.Field("sortingLayerName", sortingLayerName);
        v.Field("sortingOrder", sortingOrder);
    }
    Renderer() = default;
    Renderer(const Renderer& o);
    ~Renderer() override;

    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    int sortingLayerID() const { return SortingLayers::ValueOf(sortingLayerName); }
    DrawKey Key(const RenderView& view) const {
        return {view.pass, SortingLayers::ValueOf(sortingLayerName), sortingOrder};
    }

    // Submits this renderer's geometry for one camera.
    virtual void Draw(const RenderView&) {}

    void OnEnable() override;
    void OnDisable() override;

    // Every enabled renderer in enable order.
    static const std::vector<Renderer*>& All();

private:
    int registryIndex_ = -1;
};

namespace RenderTransforms {
// The transform an object is drawn with this frame: its own, except where an
// interpolation source gives a blended pose for it or an ancestor.
const Mat34& Drawn(const GameObject* obj);
// A drawn pose override (position, rotation) for an object, consulted once per object
// per frame: physics bodies with interpolation return their blended pose.
using PoseSource = std::function<bool(const GameObject&, Vec3& position, Quat& rotation)>;
void SetPoseSource(PoseSource source);
PoseSource CurrentPoseSource();
// Forgets the poses of the last frame (the render system calls it before drawing).
void NewFrame();
}  // namespace RenderTransforms

}  // namespace Engine
