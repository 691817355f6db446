#pragma once
// The older vision cone: one sweep (radius/angle), a sighting test every 0.2 s that only tints
// and sets canSeePlayer (it catches nobody), fixed idle tint. Nothing attaches it; a scene may
// carry one, and then every value but FOVCheck comes from that scene. Its fan is swept before each
// drawn frame (OnWillRender), as the seeker's cone's.
#include <cstdint>
#include <optional>
#include <vector>

#include "characters/ai/ConeMesh.h"
#include "characters/ai/ConeRaycaster.h"
#include "characters/ai/ConeSight.h"
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Mathf.h"
#include "engine/core/Ref.h"

namespace engine {
class MeshRenderer;
class Collider;
}  // namespace engine

namespace hideseek {

class FieldOfView : public engine::Component {
public:
    struct ViewCastInfo {
        bool hit = false;
        engine::Vector3 point{0.0f};
        float dst = 0.0f;
        float angle = 0.0f;  // world yaw, degrees
    };
    struct EdgeInfo {
        engine::Vector3 pointA{0.0f};  // zero: not found
        engine::Vector3 pointB{0.0f};
    };

    static constexpr float kCheckInterval = 0.2f;  // s
    static constexpr engine::Vector4 kIdleColor{1.0f, 0.0f, 0.0f, 0.25f};

    float radius = 0.0f;
    float angle = 0.0f;
    uint32_t targetMask = 0;
    uint32_t obstructionMask = 0;
    bool canSeePlayer = false;
    std::optional<ConeMesh> viewMesh;
    float meshResolution = 0.0f;
    engine::Ref<engine::MeshRenderer> viewMeshFilter;
    int edgeResolveIterations = 0;
    float edgeDstThreshold = 0.0f;
    engine::Ref<engine::MeshRenderer> MyMaterial;
    engine::Vector4 AlertColor{1.0f, 0.0f, 0.0f, 0.5f};
    bool FOVCheck = true;

    void Start() override;
    void OnWillRender() override;

    engine::Coroutine FOVRoutine();
    void FieldOfViewCheck();
    void DrawFieldOfView();
    ViewCastInfo ViewCast(float globalAngle);
    EdgeInfo FindEdge(ViewCastInfo minViewCast, ViewCastInfo maxViewCast);
    engine::Vector3 DirFromAngle(float angleInDegrees, bool angleIsGlobal) const;

private:
    void SetTint(const engine::Vector4& color);

    ConeRaycaster rays_;
    ConeSight::FanCache fan_;
    ConeSight::FanInputs drawn_;
    std::vector<engine::Vector3> points_;
    std::vector<engine::Collider*> overlap_;
};

}  // namespace hideseek
