/*
 * Checks the layer names and wall collisions that RegisterGameLayers sets up. The name table and
 * collision matrix are reached through static calls and belong to no scene, so both tests register
 * the layers themselves before checking. The second test spoils the matrix first, to show that
 * registering restores ignored and colliding pairs alike.
 */
#include <gtest/gtest.h>

#include "engine/core/LayerMask.h"
#include "engine/physics/Physics.h"
#include "shared/GameLayers.h"

using engine::LayerMask;
using engine::Physics;
namespace L = hideseek::layers;

namespace {

TEST(GameLayersTest, NamesTheLayersTheGameAsksForByName) {
    hideseek::RegisterGameLayers();
    const struct {
        const char* name;
        int layer;
    } cases[] = {
        {"Default", L::Default},
        {"UI", L::UI},
        {"Wall", L::Wall},
        {"Ground", L::Ground},
        {"Victim", L::Victim},
        {"Busted", L::Busted},
        {"Invisible", L::Invisible},
        {"PassingWall", L::PassingWall},
        {"InvisiblePassingwall", L::InvisiblePassingwall},
    };
    for (const auto& c : cases) EXPECT_EQ(LayerMask::NameToLayer(c.name), c.layer) << c.name;
    // The computer seeker skips the player's hider on layer 11: the layer invisibility uses.
    EXPECT_EQ(L::HiddenPlayer, 11);
    EXPECT_EQ(LayerMask::LayerToName(11), "Invisible");
}

TEST(GameLayersTest, OnlyPassingWallLayersIgnoreWallsEvenAfterAScrambledMatrix) {
    Physics::IgnoreLayerCollision(L::Victim, L::Wall, true);  // left over from elsewhere
    Physics::IgnoreLayerCollision(L::PassingWall, L::Wall, false);
    // The first round must repair both spoiled pairs; the second registers over a correct matrix
    // and must leave it unchanged.
    for (int round = 0; round < 2; ++round) {
        hideseek::RegisterGameLayers();
        for (int layer : {L::Default, L::Ground, L::Victim, L::Busted, L::Invisible, L::Wall})
            EXPECT_FALSE(Physics::GetIgnoreLayerCollision(layer, L::Wall)) << layer;
        for (int layer : {L::PassingWall, L::InvisiblePassingwall}) {
            EXPECT_TRUE(Physics::GetIgnoreLayerCollision(layer, L::Wall)) << layer;
            // Asked in the opposite order too, because ignoring a pair must not depend on which
            // layer is named first.
            EXPECT_TRUE(Physics::GetIgnoreLayerCollision(L::Wall, layer)) << layer;
            // Passing through walls must not extend to the ground or to victims.
            EXPECT_FALSE(Physics::GetIgnoreLayerCollision(layer, L::Ground)) << layer;
            EXPECT_FALSE(Physics::GetIgnoreLayerCollision(layer, L::Victim)) << layer;
        }
    }
}

}  // namespace
