/*
 * Gathers pickups into a list on enabling and hands itself to the match driver, as coinsReference
 * or throwAbleReference by its type. Collectables::Collect later lowers activeCollectablesCoin
 * through its parent group.
 */
#include "level/CoinCollectablesInit.h"

#include "engine/core/CloneMap.h"
#include "engine/core/Scene.h"
#include "level/Collectables.h"
#include "match/GameManagerFixed.h"

namespace hideseek {

void CoinCollectablesInit::OnCloned(const engine::CloneMap& map) {
    for (auto& c : collectables) map.RemapInPlace(c);
}

void CoinCollectablesInit::OnEnable() {
    // A filled list is neither gathered nor counted again on a later enabling.
    if (!collectables.empty()) return;
    GameManagerFixed* gm = GameManagerFixed::instance;
    if (selectedCollectable == MyCollectables::coins) {
        // Coins are searched for in the whole scene, while throwables below come only from active
        // direct children.
        for (Collectables* c : scene().FindObjectsOfType<Collectables>())
            if (c->collectablesType == MyCollectables::coins) collectables.emplace_back(c);
        activeCollectablesCoin = static_cast<int>(collectables.size());
        if (gm) gm->coinsReference = this;
        return;
    }
    for (engine::Transform* child : transform().children()) {
        if (!child->gameObject().activeSelf()) continue;
        if (auto* c = child->gameObject().GetComponent<Collectables>()) collectables.emplace_back(c);
    }
    activeCollectablesThrowAble = static_cast<int>(collectables.size());
    if (gm) gm->throwAbleReference = this;
}

void CoinCollectablesInit::RepeatOneThrowable() {
    for (auto& c : collectables)
        if (c) c->gameObject().SetActive(true);
}

}  // namespace hideseek
