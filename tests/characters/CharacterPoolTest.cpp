// The procedural character models: the pool, the shipped roster, the looks containers.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "CharacterTestScene.h"
#include "characters/AnimationEventReceiver.h"
#include "characters/CharacterModelBuilder.h"
#include "characters/MaterialDataContainer.h"
#include "content/ContentLibrary.h"
#include "characters/PlayerInfo.h"
#include "engine/animation/Animator.h"
#include "engine/render/MeshRenderer.h"

namespace characters_test {
namespace {

// Adds nothing to CharacterScene; it only gives these tests a suite name of their own.
class CharacterPoolTest : public CharacterScene {};

TEST_F(CharacterPoolTest, AnIndexOutsideTheRosterFallsBackToTheFirstModelWithALogLine) {
    auto& pool = scene.System<CharacterPool>();
    GameObject* first = pool.GetCharacter(0);
    ASSERT_NE(first, nullptr);
    // Covers both sides of the valid range. The LogCapture is created anew in each round, so the
    // line logged for 3 can't satisfy the check for 1000.
    for (int bad : {3, 1000, -1}) {
        SCOPED_TRACE(bad);
        LogCapture log;
        EXPECT_EQ(pool.GetCharacter(bad), first);
        EXPECT_TRUE(log.Contains("outside the roster"));
    }
    // Lookup by name has no fallback: an unknown name gives null, where a bad index gives the
    // first model.
    EXPECT_EQ(pool.GetCharacter(std::string("Nobody")), nullptr);
    EXPECT_NE(pool.GetCharacter(std::string("Puddlewick")), first);
    EXPECT_FALSE(first->activeInHierarchy());  // templates never wake
}

// With no first model to fall back on, even index 0 gives null, and RefreshCharacter has to cope
// with that and leave currentPlyr unset.
TEST_F(CharacterPoolTest, AnEmptyRosterYieldsNoModelAndTheCharacterKeepsItsOwn) {
    scene.System<CharacterPool>().SetRoster({});
    EXPECT_EQ(scene.System<CharacterPool>().GetCharacter(0), nullptr);
    GameObject* go = scene.CreateGameObject("Hider");
    auto* character = go->AddComponent<MovementController>();
    character->allPlayers_Names = {"Pipkin"};
    character->RefreshCharacter(0);
    EXPECT_FALSE(character->currentPlyr);
}

// Swaps the fixture's roster for the one in characters.json, then sends every index through
// RefreshCharacter as the game's characters do, so a faulty entry in the data fails with its index
// in the trace.
TEST_F(CharacterPoolTest, EveryShippedCharacterBuildsAWakingModelWithItsLooks) {
    auto& pool = scene.System<CharacterPool>();
    pool.SetRoster(content::LoadRoster(content::ContentLibrary::DefaultRoot() / "characters.json").value());
    // Without this an empty roster would skip the loop, and the final comparison of 0 with 0 would
    // pass.
    ASSERT_GT(pool.Count(), 0);
    std::set<std::string> names;
    for (int i = 0; i < pool.Count(); ++i) {
        SCOPED_TRACE(i);
        GameObject* host = scene.CreateGameObject("Host");
        auto* character = host->AddComponent<MovementController>();
        character->RefreshCharacter(i);
        ASSERT_TRUE(character->playerModel);
        GameObject& model = *character->playerModel;
        names.insert(model.name);
        auto* info = model.GetComponent<PlayerInfo>();
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->rosterIndex, i);
        // The count is asserted before the looks are indexed by the kLook constants below, so a
        // short list stops the test instead of being read past its end.
        ASSERT_EQ(character->allNewMaterialsHandler.size(), 5u);
        for (const auto& look : character->allNewMaterialsHandler) EXPECT_TRUE(look.HasBoth());
        // Alpha below 1 is what makes the invisible look differ from a solid one.
        EXPECT_LT(character->allNewMaterialsHandler[CharacterModelBuilder::kLookInvisible].bodyMaterial->color.a, 1.0f);
        EXPECT_TRUE(character->allNewMaterialsHandler[CharacterModelBuilder::kLookXRay].bodyMaterial->seeThrough);
        EXPECT_TRUE(character->myNewBody && character->myNewCostume);
        EXPECT_TRUE(character->leftSkeats && character->rightSkeats && character->animationCage);
        auto* animator = model.GetComponent<engine::Animator>();
        ASSERT_NE(animator, nullptr);
        EXPECT_NE(animator->controller(), nullptr);
        // Animation events must reach the controller on this host, so the receiver's parent is
        // compared with this very `character`.
        EXPECT_EQ(model.GetComponent<AnimationEventReceiver>()->parentController.get(), character);
    }
    // The set drops duplicates, so two characters sharing a model name would leave it smaller than
    // the roster.
    EXPECT_EQ(static_cast<int>(names.size()), pool.Count());
}

// Each look's material gets its own red value, so the colour found on a renderer afterwards tells
// which material was applied, if any.
TEST_F(CharacterPoolTest, MaterialContainersSwapOnlyTheThreeLooksTheyHold) {
    auto material = [](float r) {
        auto m = std::make_shared<CharacterMaterial>();
        m->color = {r, 0.0f, 0.0f, 1.0f};
        return m;
    };
    struct Case {
        ShaderType type;
        float expectedRed;  // 0.5 = unchanged
    };
    // The last three types have no material in the container and must leave the renderers at 0.5.
    for (const Case c : {Case{ShaderType::Normal, 0.1f}, Case{ShaderType::XRay, 0.2f}, Case{ShaderType::Invisible, 0.3f},
                         Case{ShaderType::Diffuse, 0.5f}, Case{ShaderType::PassThrough, 0.5f},
                         Case{ShaderType::InvisiblePowerUps, 0.5f}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        GameObject* go = scene.CreateGameObject("Mesh");
        auto* a = go->AddComponent<engine::MeshRenderer>();
        auto* b = scene.CreateGameObject("Mesh2")->AddComponent<engine::MeshRenderer>();
        // Starts at 0.5, a red none of the three materials uses, so an untouched renderer can't be
        // mistaken for a changed one.
        a->color = b->color = {0.5f, 0.0f, 0.0f, 1.0f};
        MaterialDataContainer container;
        // Two renderers show that the change reaches more than the first entry, and the null one
        // that an empty slot is tolerated.
        container.meshMatToChange = {a, b, nullptr};
        container.normalMat = material(0.1f);
        container.xrayMat = material(0.2f);
        container.invisibleMat = material(0.3f);
        container.ChangeMaterial(c.type);
        EXPECT_FLOAT_EQ(a->color.r, c.expectedRed);
        EXPECT_FLOAT_EQ(b->color.r, c.expectedRed);
    }
}

}  // namespace
}  // namespace characters_test
