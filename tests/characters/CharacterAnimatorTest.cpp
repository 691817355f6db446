// The characters' animator against what the game asks of it: every throwable's hit trigger plays
// a hit and ends back at rest.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "characters/CharacterAnimator.h"
#include "content/ContentLibrary.h"
#include "engine/animation/Animator.h"
#include "engine/core/Scene.h"

namespace {

using namespace hideseek;

// Takes the trigger names from the content library and fires them on the shared controller, so a
// throwable whose animationParameter the controller lacks fails here, with that name in the trace.
TEST(CharacterAnimator, EveryThrowablesHitTriggerPlaysAHitAndReturnsToIdle) {
    const auto library =
        content::ContentLibrary::Load(content::ContentLibrary::DefaultRoot(), content::ContentLibrary::Spawns::unchecked);
    ASSERT_TRUE(library.ok());
    const auto& throwables = library.throwables().throwables;
    // An empty list would skip the loop and let the test pass with nothing checked.
    ASSERT_FALSE(throwables.empty());
    const auto controller = CharacterAnimator::Controller();
    for (const auto& t : throwables) {
        SCOPED_TRACE(t.animationParameter);
        const auto& params = controller->parameters;
        const auto found = std::find_if(params.begin(), params.end(),
                                        [&](const auto& p) { return p.name == t.animationParameter; });
        // Has to stop the test, since the next line dereferences `found`.
        ASSERT_NE(found, params.end());
        EXPECT_EQ(found->type, engine::AnimatorController::ParameterType::Trigger);

        // A new scene and animator for each throwable keep one hit's state out of the next check.
        engine::Scene scene("animator");
        auto* animator = scene.CreateGameObject("Body")->AddComponent<engine::Animator>();
        animator->SetController(controller);
        // Stepped before the trigger is set, so the hit is known to start from Idle.
        scene.Step(1.0f / 60.0f);
        ASSERT_TRUE(animator->IsInState("Idle"));
        animator->SetTrigger(t.animationParameter);
        scene.Step(1.0f / 60.0f);
        const std::string hit = animator->currentStateName();
        EXPECT_TRUE(hit == "Hit" || hit == "Freeze" || hit == "Trap" || hit == "Stun") << hit;
        // 90 steps of 1/60 s give the hit 1.5 s to finish and return to Idle.
        for (int f = 0; f < 90; ++f) scene.Step(1.0f / 60.0f);
        EXPECT_TRUE(animator->IsInState("Idle")) << animator->currentStateName();
    }
}

}  // namespace
