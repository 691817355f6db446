// The character pose: what the animator plays shows on the model's pieces, each model moves its own
// pieces (a copy made from a template too), a paused game holds the pose, and a run that draws
// nothing poses only the hand the game throws from.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "CharacterTestScene.h"
#include "characters/AccessoriesInfo.h"
#include "characters/CharacterModelBuilder.h"
#include "characters/CharacterPose.h"
#include "engine/animation/Animator.h"

namespace characters_test {
namespace {

class CharacterPoseTest : public CharacterScene {
protected:
    GameObject* Model() {
        content::CharacterData data = SmallRoster().characters[0];
        data.look.accessory = content::Accessory::hat;
        return CharacterModelBuilder::Build(scene, data, nullptr);
    }
    static Vector3 At(GameObject* model, const char* piece) {
        return model->transform().Find(piece)->localPosition();
    }
    // One frame as the window plays it: the step, then the drawing's OnWillRender.
    void Frame(float dt = 0.02f) {
        scene.Step(dt);
        scene.RunWillRender();
    }
};

struct Extent {
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    void Add(const Vector3& v) {
        minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
        minZ = std::min(minZ, v.z), maxZ = std::max(maxZ, v.z);
    }
};

// Each animation against the rest pose: `check` gets how far each piece moved over the last second
// of `seconds` played with the parameters `set`.
TEST_F(CharacterPoseTest, EachAnimationMovesThePiecesItShouldAndIdleStaysNearRest) {
    struct Case {
        const char* name;
        std::function<void(engine::Animator&)> set;
        std::function<void(const Vector3& restHead, const Extent& head, const Vector3& restFoot, const Extent& foot,
                           const Vector3& restHand, const Extent& hand)>
            check;
    };
    const Case cases[] = {
        {"idle", [](engine::Animator&) {},
         [](const Vector3& rh, const Extent& h, const Vector3& rf, const Extent& f, const Vector3&, const Extent&) {
             EXPECT_LT(std::max(h.maxY - rh.y, rh.y - h.minY), 0.05f);
             EXPECT_LT(std::max(f.maxZ - rf.z, rf.z - f.minZ), 0.01f) << "the feet shuffle while standing";
         }},
        {"run", [](engine::Animator& a) { a.SetBool("AIRun", true); },
         [](const Vector3& rh, const Extent& h, const Vector3& rf, const Extent& f, const Vector3& rn, const Extent& n) {
             EXPECT_GT(f.maxZ - rf.z, 0.1f) << "the foot never steps forward";
             EXPECT_GT(rf.z - f.minZ, 0.1f) << "the foot never swings back";
             EXPECT_GT(n.maxZ - n.minZ, 0.15f) << "the hands do not swing";
             EXPECT_GT(h.minZ, rh.z) << "a runner leans forward";
             (void)rn;
         }},
        {"catch", [](engine::Animator& a) { a.SetTrigger("Catch"); },
         [](const Vector3& rh, const Extent& h, const Vector3&, const Extent&, const Vector3& rn, const Extent& n) {
             EXPECT_GT(h.maxZ - rh.z, 0.15f) << "no lunge";
             EXPECT_GT(n.maxZ - rn.z, 0.2f) << "the hands do not reach out";
         }},
        {"hit", [](engine::Animator& a) { a.SetTrigger("Hit"); },
         [](const Vector3& rh, const Extent& h, const Vector3&, const Extent&, const Vector3&, const Extent&) {
             EXPECT_GT(h.maxX - h.minX, 0.1f) << "no shake";
             EXPECT_LT(h.minZ, rh.z - 0.05f) << "not knocked back";
         }},
        {"win", [](engine::Animator& a) { a.SetBool("Celebration", true); },
         [](const Vector3& rh, const Extent&, const Vector3& rf, const Extent& f, const Vector3&, const Extent& n) {
             EXPECT_GT(f.maxY - rf.y, 0.2f) << "no hop";
             EXPECT_GT(n.minY, rh.y - 0.2f) << "the hands are not up";
         }},
        {"lose", [](engine::Animator& a) { a.SetBool("loose", true); },
         [](const Vector3& rh, const Extent& h, const Vector3& rf, const Extent& f, const Vector3&, const Extent&) {
             EXPECT_LT(h.maxY, rh.y - 0.05f) << "the head does not hang";
             EXPECT_LT(f.maxY - rf.y, 0.01f) << "a loser does not hop";
         }},
        {"float", [](engine::Animator& a) { a.SetBool("FloatGhost", true); },
         [](const Vector3&, const Extent&, const Vector3& rf, const Extent& f, const Vector3&, const Extent&) {
             EXPECT_GT(f.minY - rf.y, 0.1f) << "a ghost touches the ground";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* model = Model();
        const Vector3 restHead = At(model, "Head"), restFoot = At(model, "FootL"), restHand = At(model, "HandL");
        auto* animator = model->GetComponent<engine::Animator>();
        for (int i = 0; i < 5; ++i) Frame();
        c.set(*animator);
        for (int i = 0; i < 15; ++i) Frame();
        Extent head, foot, hand;
        for (int i = 0; i < 50; ++i) {
            Frame();
            head.Add(At(model, "Head"));
            foot.Add(At(model, "FootL"));
            hand.Add(At(model, "HandL"));
        }
        c.check(restHead, head, restFoot, foot, restHand, hand);
        scene.Destroy(model);
        scene.Step(0.02f);
    }
}

// The menu's preview plays a controller of its own with only Win and Lose: its win hops, and the
// match's flags it lacks are read as off without a warning each time a new model is shown.
TEST_F(CharacterPoseTest, APreviewControllerWithOnlyWinAndLoseHopsOnWinAndWarnsOfNothing) {
    using C = engine::AnimatorController;
    auto preview = std::make_shared<C>();
    preview->parameters = {{"Win", C::ParameterType::Bool, 0.0f}, {"Lose", C::ParameterType::Bool, 0.0f}};
    for (const char* name : {"Idle", "Win", "Lose"}) {
        C::State s;
        s.name = name;
        s.clip.length = 1.0f;
        s.clip.loop = true;
        preview->states.push_back(s);
    }
    preview->defaultState = "Idle";
    preview->transitions.push_back({"Idle", "Win", {{"Win", C::ConditionMode::If, 0.0f}}, false, 1.0f, false});

    LogCapture log;
    GameObject* model = Model();
    const Vector3 rest = At(model, "FootL");
    auto* animator = model->GetComponent<engine::Animator>();
    animator->SetController(preview);
    animator->SetBool("Win", true);
    Extent foot;
    for (int i = 0; i < 60; ++i) {
        Frame();
        foot.Add(At(model, "FootL"));
    }
    EXPECT_GT(foot.maxY - rest.y, 0.2f) << "the preview's win does not hop";
    EXPECT_FALSE(log.Contains("does not exist"));
}

TEST_F(CharacterPoseTest, ACopyOfATemplateMovesItsOwnPiecesAndAPausedGameHoldsThePose) {
    GameObject* original = Model();
    const Vector3 rest = At(original, "FootL");
    GameObject* copy = scene.Instantiate(*original);
    copy->GetComponent<engine::Animator>()->SetBool("AIRun", true);
    Extent copyFoot;
    for (int i = 0; i < 50; ++i) {
        Frame();
        copyFoot.Add(At(copy, "FootL"));
        ASSERT_LT(glm::length(At(original, "FootL") - rest), 0.01f) << "the copy moved the template's foot";
    }
    EXPECT_GT(copyFoot.maxZ - copyFoot.minZ, 0.2f);

    const Vector3 held = At(copy, "FootL");
    for (int i = 0; i < 10; ++i) Frame(0.0f);
    EXPECT_EQ(At(copy, "FootL"), held);
}

// Two runners side by side, one drawn every frame and one drawn only at the end: without drawing,
// the right hand (which holds the throw point) moves as in the drawn run and the rest waits at its
// rest place; the one drawing then puts every shown piece exactly where the drawn run has it. An
// accessory put on between draws is posed at the next one.
TEST_F(CharacterPoseTest, UndrawnFramesPoseOnlyTheThrowingHandAndADrawCatchesTheRestUp) {
    GameObject* drawn = Model();
    GameObject* undrawn = Model();
    const char* pieces[] = {"Body", "Costume", "Head", "EyeL", "PupilR", "Hat", "HandL", "HandR", "FootL", "FootR"};
    std::vector<Vector3> rest;
    for (const char* p : pieces) rest.push_back(At(undrawn, p));
    for (GameObject* m : {drawn, undrawn}) m->GetComponent<engine::Animator>()->SetBool("AIRun", true);
    auto* drawnPose = drawn->GetComponent<CharacterPose>();
    for (int i = 0; i < 40; ++i) {
        scene.Step(0.02f);
        drawnPose->OnWillRender();  // only the first model is drawn
        for (size_t k = 0; k < std::size(pieces); ++k) {
            SCOPED_TRACE(pieces[k]);
            if (std::string(pieces[k]) == "HandR")
                ASSERT_EQ(At(undrawn, pieces[k]), At(drawn, pieces[k]));
            else
                ASSERT_EQ(At(undrawn, pieces[k]), rest[k]);
        }
    }
    ASSERT_NE(At(drawn, "FootL"), rest[8]) << "the drawn runner does not run";

    auto* accessories = undrawn->GetComponent<AccessoriesInfo>();
    ASSERT_NE(accessories, nullptr);
    for (GameObject* m : {drawn, undrawn}) m->GetComponent<AccessoriesInfo>()->EnableAccessory(1);
    scene.Step(0.02f);
    scene.RunWillRender();
    for (const char* p : {"Body", "Costume", "Head", "EyeL", "PupilR", "Cap", "HandL", "HandR", "FootL", "FootR"}) {
        SCOPED_TRACE(p);
        EXPECT_EQ(At(undrawn, p), At(drawn, p));
        EXPECT_EQ(undrawn->transform().Find(p)->localRotation(), drawn->transform().Find(p)->localRotation());
    }
}

}  // namespace
}  // namespace characters_test
