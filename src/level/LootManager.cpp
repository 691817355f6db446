#include "level/LootManager.h"

#include <cmath>

#include "characters/MovementController.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collision.h"
#include "engine/render/Camera.h"
#include "level/ItemsPooler.h"
#include "match/GameManagerFixed.h"

namespace hideseek {

namespace {

// Where `world` shows on the main camera's screen, as a fraction of its width and height from the
// bottom left; the centre when there is no camera or the point is behind it.
engine::Vector2 ViewportPoint(engine::Scene& scene, const engine::Vector3& world) {
    for (engine::Camera* cam : scene.FindObjectsOfType<engine::Camera>()) {
        if (!cam->isActiveAndEnabled()) continue;
        const engine::Transform& t = cam->transform();
        const engine::Vector3 d = world - t.position();
        const float depth = glm::dot(d, t.forward());
        if (depth <= 0.0f) break;
        const float halfHeight = std::tan(glm::radians(cam->fieldOfView) * 0.5f) * depth;
        const float x = glm::dot(d, t.right()) / halfHeight;  // the aspect is the window's; 1 here
        const float y = glm::dot(d, t.up()) / halfHeight;
        return {0.5f + 0.5f * x, 0.5f + 0.5f * y};
    }
    return {0.5f, 0.5f};
}

}  // namespace

void LootManager::OnCollisionEnter(engine::Collision& collision) {
    if (!collision.gameObject) return;
    auto* who = collision.gameObject->GetComponent<MovementController>();
    if (!who || who->myRole != role::mainPlayer) return;
    GameManagerFixed* gm = GameManagerFixed::instance;
    if (gm && gm->lootSprite) {
        const engine::Vector2 at = ViewportPoint(scene(), transform().position());
        gm->lootSprite->transform().SetLocalPosition(engine::Vector3(at.x, at.y, 0.0f));
        gm->lootSprite->SetActive(true);
    }
    gameObject().SetActive(false);
    if (ItemsPooler::Instance) ItemsPooler::Instance->ReturnToPool(kPoolSlot, &gameObject());
    if (gm) {
        ++gm->ticketsTaken;
        gm->CheckTickets(1, "");
    }
}

}  // namespace hideseek
