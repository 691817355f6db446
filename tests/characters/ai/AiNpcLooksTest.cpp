// Looks of computer characters: the start look in seeker mode, timed looks, the looks the match's
// visual effects set (and their guards on short lists), invisibility in hider mode.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "AiNpcFixture.h"
#include "characters/CharacterMaterial.h"
#include "engine/render/MeshRenderer.h"

namespace {

using namespace ai_test;
using engine::Vector4;
using hideseek::behavior;
using hideseek::CharacterMaterial;
using hideseek::CharacterMaterialPtr;
using hideseek::MaterialHandler;

// Each call makes a new material object, so the looks built from it share none and a test can
// change one without touching another.
CharacterMaterialPtr Material(const std::string& name, const Vector4& color) {
    auto m = std::make_shared<CharacterMaterial>();
    m->name = name;
    m->color = color;
    return m;
}

// Look i: body colour (i, 0, 0, 1), costume colour (0, i, 0, 1).
std::vector<MaterialHandler> Looks(int count) {
    std::vector<MaterialHandler> looks;
    for (int i = 0; i < count; ++i) {
        // The index is stored as a tenth, and BodyLook and CostumeLook multiply it back: look 4 is
        // kept as 0.4 and reads as 4.
        const float v = static_cast<float>(i) / 10.0f;
        looks.push_back({hideseek::ShaderType::Normal, Material("body", {v, 0, 0, 1}), Material("costume", {0, v, 0, 1})});
    }
    return looks;
}

class AiNpcLooks : public NpcScene {
protected:
    // Body and costume get separate renderers under the hider, so a test can tell which of the two
    // was dressed. The current index is left for the test to set, and no look has been applied
    // yet.
    NpcController* Dressed(int looks) {
        NpcController* npc = Npc("Hider", behavior::hider, {0, 0, 0});
        engine::GameObject* body = scene.CreateGameObject("Body", &npc->transform());
        engine::GameObject* costume = scene.CreateGameObject("Costume", &npc->transform());
        npc->myNewBody = body->AddComponent<engine::MeshRenderer>();
        npc->myNewCostume = costume->AddComponent<engine::MeshRenderer>();
        npc->allNewMaterialsHandler = Looks(looks);
        return npc;
    }
    // Reads the worn look's index back from the red channel. It works only for colours made by
    // Looks, and the body renderer must be set.
    static float BodyLook(const NpcController& npc) { return npc.myNewBody->color.x * 10.0f; }
    static float CostumeLook(const NpcController& npc) { return npc.myNewCostume->color.y * 10.0f; }
};

TEST_F(AiNpcLooks, InSeekerModeAHiderTurnsInvisibleThreeSecondsAfterTheStart) {
    struct Case {
        hideseek::mode m;
        int index;
        // Compared only in the seeker case; for hider mode the test checks the index alone.
        float look;
    };
    for (const Case& c : {Case{hideseek::mode::seeker, 4, 4.0f}, Case{hideseek::mode::hider, 0, 0.0f}}) {
        SCOPED_TRACE(static_cast<int>(c.m));
        Match(1, c.m);
        NpcController* npc = Dressed(5);
        // Index 2 is neither expected result (4 or 0), so a change that comes too early or not at
        // all shows up.
        npc->currentMatIndex = 2;
        npc->StartCoroutine(npc->Invisibility(3.0f));
        // The two runs bracket the three-second delay: at 2.9 s nothing may have changed, at 3.1 s
        // the switch must be done.
        Run(2.9f);
        EXPECT_EQ(npc->currentMatIndex, 2);
        Run(0.2f);
        EXPECT_EQ(npc->currentMatIndex, c.index);
        if (c.m == hideseek::mode::seeker) {
            EXPECT_FLOAT_EQ(BodyLook(*npc), c.look);
            EXPECT_FLOAT_EQ(CostumeLook(*npc), c.look);
        }
        // The next case dresses its own hider, so this one is destroyed and the scene stepped once
        // first.
        scene.Destroy(&npc->gameObject());
        scene.Step(kFrame);
    }
}

TEST_F(AiNpcLooks, ATimedLookReturnsToTheCurrentOne) {
    NpcController* npc = Dressed(5);
    npc->currentMatIndex = 3;
    // Look 2 differs from the current index 3, so the colour alone tells whether the timed look or
    // the current one is worn. The runs check it at 4.9 s and 5.1 s, either side of the five
    // seconds.
    npc->SwapMaterials(2, 5.0f);
    EXPECT_FLOAT_EQ(BodyLook(*npc), 2.0f);
    Run(4.9f);
    EXPECT_FLOAT_EQ(BodyLook(*npc), 2.0f);
    Run(0.2f);
    EXPECT_FLOAT_EQ(BodyLook(*npc), 3.0f);

    // Without a costume mesh nothing is applied.
    npc->myNewCostume = nullptr;
    // The body still has its renderer, yet it must keep look 3: a missing costume stops the whole
    // swap and not just its own half.
    npc->SwapMaterials(1, 5.0f);
    EXPECT_FLOAT_EQ(BodyLook(*npc), 3.0f);
}

TEST_F(AiNpcLooks, TheMatchLooksNeedTheirEntry) {
    struct Case {
        const char* name;
        int looks;
        void (NpcController::*set)();
        int index;  // -1: nothing changes
    };
    // Each look is tried with a list just long enough and, where there is a guard, with one entry
    // fewer: index 4 needs five looks and index 3 needs four.
    for (const Case& c : {Case{"invisible", 5, &NpcController::Invisble, 4}, Case{"invisible, short", 4, &NpcController::Invisble, -1},
                          Case{"x-ray", 4, &NpcController::XRayCharacter, 3}, Case{"x-ray, short", 3, &NpcController::XRayCharacter, -1},
                          Case{"default", 1, &NpcController::DefaultMaterial, 0}}) {
        SCOPED_TRACE(c.name);
        NpcController* npc = Dressed(c.looks);
        npc->currentMatIndex = 1;
        // Red 0.9 reads as look 9, which no list here contains, so a body left untouched can be
        // told from one dressed in any look.
        npc->myNewBody->color = {0.9f, 0, 0, 1};
        (npc->*c.set)();
        EXPECT_EQ(npc->currentMatIndex, c.index < 0 ? 1 : c.index);
        EXPECT_FLOAT_EQ(BodyLook(*npc), c.index < 0 ? 9.0f : static_cast<float>(c.index));
        scene.Destroy(&npc->gameObject());
        scene.Step(kFrame);
    }
}

TEST_F(AiNpcLooks, InvisibilityInHiderModeWearsTheInvisibleMaterialAndComesBack) {
    hideseek::GameManagerFixed& gm = Match(1, hideseek::mode::hider);
    NpcController* npc = Dressed(5);
    // The ghost's alpha of 0.3 is what the test looks for, since the looks made by Looks have
    // alpha 1.
    npc->invisibleMaterial = Material("ghost", {1, 1, 1, 0.3f});
    engine::GameObject* effect = scene.CreateGameObject("Effect", &npc->transform());
    // Switched off first, so finding it active later proves that Invisible turned it on.
    effect->SetActive(false);
    npc->invisibleEffect = effect;
    npc->currentMatIndex = 0;
    npc->Invisible(15.0f);
    EXPECT_TRUE(gm.invisible);
    EXPECT_TRUE(effect->activeSelf());
    EXPECT_EQ(npc->gameObject().layer(), hideseek::layers::Invisible);
    EXPECT_FLOAT_EQ(npc->myNewBody->color.w, 0.3f);
    Run(15.05f);
    EXPECT_FALSE(gm.invisible);
    EXPECT_FALSE(effect->activeSelf());
    EXPECT_FALSE(npc->isInvisible);
    EXPECT_EQ(npc->gameObject().layer(), hideseek::layers::Victim);
    EXPECT_FLOAT_EQ(npc->myNewBody->color.w, 1.0f);
}

TEST_F(AiNpcLooks, WithoutASceneMaterialInvisibilityWearsTheModelsInvisibleLook) {
    Match(1, hideseek::mode::hider);
    NpcController* npc = Dressed(5);
    npc->currentMatIndex = 0;
    // No invisibleMaterial is set here, so the look comes from the model's own list: entry 4, the
    // last of five.
    npc->Invisible(15.0f);
    EXPECT_FLOAT_EQ(BodyLook(*npc), 4.0f);
    EXPECT_FLOAT_EQ(CostumeLook(*npc), 4.0f);
    Run(15.05f);
    EXPECT_FLOAT_EQ(BodyLook(*npc), 0.0f) << "back to the current look";
}

}  // namespace
