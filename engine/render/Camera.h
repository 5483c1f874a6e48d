#pragma once
// Camera: what part of the world is drawn and where its points land on screen. It holds the data the
// renderer reads (projection, draw order, culled layers, clearing, target) and the projection math that
// picking uses; it draws nothing itself.
//
// Conventions: world +y is up; the camera looks along its transform's forward (rotation * +z) with +x to
// the screen's right. Screen points are pixels of the render resolution (the target texture's size when
// there is one) with the origin at the bottom left and y up; viewport points run 0..1 over the same area.
// The z of a screen or viewport point is the distance from the camera along forward. The camera's scale
// plays no part.
//
// worldToCameraMatrix() and projectionMatrix() follow the OpenGL convention the GPU renderer uses: camera
// space looks down -z, and the projection maps the view volume to clip space with depth in [-1, 1].
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/physics/Ray.h"
#include "engine/render/Color.h"
#include "engine/render/RenderTexture.h"

namespace easel {

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Component {
public:
    // The first enabled camera (in creation order) active in the hierarchy whose object is tagged
    // "MainCamera"; nullptr if there is none.
    static Camera* main();
    // Enabled cameras of active objects, lowest depth first (cameras of equal depth in creation order):
    // the order the frame loop renders them in.
    static std::vector<Camera*> allCamerasByDepth();

    // Projection. Setters refuse non-finite values (logged); see the clamps noted on each.
    bool orthographic() const { return orthographic_; }
    void setOrthographic(bool orthographic) { orthographic_ = orthographic; }
    // Half the view height in world units, for orthographic cameras; must be > 0.
    float orthographicSize() const { return orthographicSize_; }
    void setOrthographicSize(float size);
    // Vertical field of view in degrees, for perspective cameras; clamped to [0.00001, 179].
    float fieldOfView() const { return fieldOfView_; }
    void setFieldOfView(float degrees);
    // Perspective projection uses at least 0.01 for the near plane, and a far plane at least 0.01 beyond it.
    float nearClipPlane() const { return nearClipPlane_; }
    void setNearClipPlane(float distance);
    float farClipPlane() const { return farClipPlane_; }
    void setFarClipPlane(float distance);

    // Drawing.
    float depth() const { return depth_; }
    void setDepth(float depth);
    int cullingMask() const { return cullingMask_; }
    void setCullingMask(int mask) { cullingMask_ = mask; }
    // Whether objects on this layer are drawn by this camera.
    bool RendersLayer(int layer) const;
    CameraClearFlags clearFlags() const { return clearFlags_; }
    void setClearFlags(CameraClearFlags flags) { clearFlags_ = flags; }
    Color backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const Color& color) { backgroundColor_ = color; }
    // Null: the camera draws to the screen.
    const std::shared_ptr<RenderTexture>& targetTexture() const { return targetTexture_; }
    void setTargetTexture(std::shared_ptr<RenderTexture> texture) { targetTexture_ = std::move(texture); }

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    glm::mat4 projectionMatrix() const;
    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 cameraToWorldMatrix() const;

    // A ray from the near plane through a screen point (its z is ignored): along forward for orthographic
    // cameras, away from the camera's position for perspective ones.
    Ray ScreenPointToRay(const glm::vec3& screenPoint) const;
    Ray ViewportPointToRay(const glm::vec3& viewportPoint) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& worldPoint) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screenPoint) const;
    // Points in the camera's own plane (z = 0) have no perspective position; they land far off screen.
    glm::vec3 WorldToViewportPoint(const glm::vec3& worldPoint) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewportPoint) const;

    // Post-render notification, sent by the frame loop after this camera rendered (every frame, also when
    // nothing is drawn): OnPostRender(*this) on every enabled component of the camera's object, then every
    // listener. Callbacks may deactivate or destroy anything; components and listeners removed on the way
    // are skipped, listeners added on the way wait for the next notification, and a camera destroyed by a
    // callback notifies no further. An exception in a callback is logged and the others still run.
    void NotifyPostRender();
    // Listeners hear every camera. Returns an id for RemovePostRenderListener (0 for an empty function,
    // which is logged and not added).
    static int AddPostRenderListener(std::function<void(Camera&)> listener);
    // False if no listener has this id.
    static bool RemovePostRenderListener(int id);

private:
    float EffectiveNear() const;
    float EffectiveFar() const;
    // Half the view's width and height at `distance` along forward.
    glm::vec2 HalfExtentAt(float distance) const;
    glm::vec3 ViewportToCameraSpace(const glm::vec3& viewportPoint) const;

    bool orthographic_ = false;
    float orthographicSize_ = 5.f;
    float fieldOfView_ = 60.f;
    float nearClipPlane_ = 0.3f;
    float farClipPlane_ = 1000.f;
    float depth_ = 0.f;
    int cullingMask_ = ~0;
    CameraClearFlags clearFlags_ = CameraClearFlags::Skybox;
    Color backgroundColor_{0.19f, 0.3f, 0.47f, 0.f};
    std::shared_ptr<RenderTexture> targetTexture_;
};

}  // namespace easel
