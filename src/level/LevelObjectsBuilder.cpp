#include "level/LevelObjectsBuilder.h"

#include <algorithm>
#include <string>

#include "characters/CharacterModelBuilder.h"
#include "content/PoolData.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "level/EscapeHider.h"
#include "level/ItemsPooler.h"
#include "level/PoolEffect.h"

namespace hideseek {

namespace {

using engine::GameObject;
using engine::MeshRenderer;

constexpr float kCageWidth = 1.8f;   // metres: a character's capsule and a little room
constexpr float kCageHeight = 2.2f;

GameObject* SlotTemplate(engine::Scene& scene, const content::PoolSlotData& slot, GameObject* templates) {
    if (slot.prefab == "ThrowableObject") return nullptr;
    GameObject* go = scene.CreateGameObject("Pool " + slot.name, &templates->transform());
    auto* shape = go->AddComponent<MeshRenderer>();
    shape->color = {slot.color.x, slot.color.y, slot.color.z, 0.85f};
    shape->scale = engine::Vector3(slot.size);
    const bool flat = slot.prefab == "Ring" || slot.prefab == "Footprint";
    const bool lasting = slot.prefab == "Trail" || slot.prefab == "Aura" || slot.prefab == "LootTicket";
    shape->shape = flat ? MeshRenderer::Shape::Cylinder
                   : slot.prefab == "LootTicket" ? MeshRenderer::Shape::Box
                                                 : MeshRenderer::Shape::Sphere;
    if (flat) shape->scale.y = 0.03f;
    if (slot.prefab == "Aura" || slot.prefab == "Trail") shape->color.w = 0.35f;
    if (!lasting) {
        auto* effect = go->AddComponent<PoolEffect>();
        effect->lifetime = slot.offDelay > 0.0f ? slot.offDelay : 1.0f;
        effect->size = slot.size;
    }
    return go;
}

}  // namespace

ItemsPooler* LevelObjectsBuilder::BuildPool(engine::Scene& scene, const content::PoolData& pool, GameObject* templates) {
    GameObject* go = scene.CreateGameObject("ItemsPooler");
    go->SetActive(false);
    auto* pooler = go->AddComponent<ItemsPooler>();
    int slots = 0;
    for (const content::PoolSlotData& s : pool.slots) slots = std::max(slots, s.slot + 1);
    pooler->poolerItems.resize(static_cast<size_t>(slots));
    for (const content::PoolSlotData& s : pool.slots) {
        if (s.slot < 0) continue;
        PoolerItem& item = pooler->poolerItems[static_cast<size_t>(s.slot)];
        item.itemPrefab = SlotTemplate(scene, s, templates);
        item.maxLimit = s.maxLimit;
        item.autoDeactivate = s.autoDeactivate;
        item.offDelay = s.offDelay;
    }
    go->SetActive(true);
    return pooler;
}

GameObject* LevelObjectsBuilder::BuildCageTemplate(engine::Scene& scene, GameObject* templates) {
    GameObject* cage = CharacterModelBuilder::BuildCage(scene, templates->transform(), kCageWidth, kCageHeight);
    auto* box = cage->AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    box->size = {kCageWidth, kCageHeight, kCageWidth};
    box->center = {0.0f, kCageHeight * 0.5f, 0.0f};
    auto* rescue = cage->AddComponent<EscapeHider>();

    GameObject* label = scene.CreateGameObject("TimerTxt", &cage->transform());
    label->transform().localPosition = {0.0f, kCageHeight + 0.4f, 0.0f};
    auto* text = label->AddComponent<engine::Text>();
    text->text = std::string(1, '3');
    rescue->TimerTxt = text;

    GameObject* bar = scene.CreateGameObject("LoadingBar", &cage->transform());
    bar->transform().localPosition = {0.0f, kCageHeight + 0.2f, 0.0f};
    GameObject* fill = scene.CreateGameObject("Fill", &bar->transform());
    auto* image = fill->AddComponent<engine::Image>();
    image->type = engine::Image::Type::Filled;
    image->fillMethod = engine::Image::FillMethod::Horizontal;
    bar->SetActive(false);
    rescue->loadingBar = bar;
    return cage;
}

}  // namespace hideseek
