// The character presentation: the villain-voice lock, the pieces hidden while invisible, the
// accessories.
#include <gtest/gtest.h>

#include "CharacterTestScene.h"
#include "characters/AccessoriesInfo.h"
#include "characters/PlayerInfo.h"
#include "engine/render/WorldLabel.h"
#include "match/GameManagerFixed.h"

namespace characters_test {
namespace {

class PresentationTest : public CharacterScene {};

// The lock is tried at 0, 4, 7.9 and 8.1 s. The refusals in between must not restart the 8 s, or
// the last attempt would be refused as well.
TEST_F(PresentationTest, AtMostOneVillainLineStartsEveryEightSeconds) {
    // The lock flag lives on the game manager and not on the model, so one has to be in the scene.
    auto* gm = scene.CreateGameObject("GameManager")->AddComponent<GameManagerFixed>();
    auto* seeker = Character<MovementController>("Seeker", {0.0f, 0.0f, 0.0f}, role::npc, behavior::seeker);
    seeker->RefreshCharacter(1);
    PlayerInfo* info = seeker->ModelInfo();
    ASSERT_NE(info, nullptr);

    EXPECT_TRUE(info->PlayEvilSound());
    EXPECT_TRUE(gm->grendlaSoundActive);
    Run(4.0f);
    EXPECT_FALSE(info->PlayEvilSound());
    Run(3.9f);
    EXPECT_FALSE(info->PlayEvilSound());
    Run(0.2f);
    EXPECT_FALSE(gm->grendlaSoundActive);
    EXPECT_TRUE(info->PlayEvilSound());
    // Four attempts were made, but only the two that started a line count.
    EXPECT_EQ(info->evilSoundsPlayed, 2);
}

TEST_F(PresentationTest, InvisibilityHidesThePresentationPiecesUntilItEnds) {
    auto* character = Character<MovementController>("Hider", {0.0f, 0.0f, 0.0f}, role::npc, behavior::hider);
    character->RefreshCharacter(0);
    PlayerInfo* info = character->ModelInfo();
    GameObject* label = scene.CreateGameObject("Name", &info->transform());
    // The null entry has to be skipped without stopping the handling of the label.
    info->hideWhileInvisible = {label, nullptr};
    // The argument tells whether the pieces are shown: false hides them, true brings them back.
    info->ActivationDeActivationHandler(false);
    EXPECT_FALSE(label->activeSelf());
    info->ActivationDeActivationHandler(true);
    EXPECT_TRUE(label->activeSelf());
}

TEST_F(PresentationTest, AnAccessoryIndexOutsideTheListShowsNone) {
    GameObject* go = scene.CreateGameObject("Model");
    auto* acc = go->AddComponent<AccessoriesInfo>();
    for (const char* n : {"Hat", "Cap", "Crown"}) acc->accessories.emplace_back(scene.CreateGameObject(n, &go->transform()));
    struct Case {
        int index;
        int shown;  // -1: none
    };
    // The order matters: 3 follows a shown accessory, so a bad index must also switch off the
    // previous one, and 0 at the end shows that the list recovers.
    for (const Case c : {Case{1, 1}, Case{2, 2}, Case{3, -1}, Case{-5, -1}, Case{0, 0}}) {
        SCOPED_TRACE(c.index);
        acc->EnableAccessory(c.index);
        EXPECT_EQ(acc->selectedAccessory, c.shown);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(acc->accessories[static_cast<size_t>(i)]->activeSelf(), i == c.shown);
    }
    // The loop ended with index 0 shown, so there is something to switch off here.
    acc->DisableSelectedAccessory();
    for (const auto& a : acc->accessories) EXPECT_FALSE(a->activeSelf());
}

// The name goes over the head of the model the character wears, a tall one's as a short one's, a
// grown one's too, and moves with the model when the character is dressed again.
TEST_F(PresentationTest, TheNameLabelFloatsJustOverTheHeadOfEachModel) {
    content::RosterData roster = SmallRoster();
    roster.characters[0].look.height = 0.9f;
    roster.characters[1].look.height = 2.6f;
    // The pool needs the changed heights before the character is dressed from it.
    scene.System<CharacterPool>().SetRoster(roster);
    auto* character = Character<MovementController>("Hider", {3.0f, 0.0f, 0.0f}, role::npc, behavior::hider);
    character->Initialize();
    ASSERT_TRUE(character->nameContainer);
    struct Case {
        int model;
        float grown;  // the character's scale, as a seeker's size tween leaves it
    };
    // Going back to model 0 after the tall model 1 checks that the label comes down again, this
    // time with the character scaled to 1.6.
    for (const Case c : {Case{0, 1.0f}, Case{1, 1.0f}, Case{0, 1.6f}}) {
        SCOPED_TRACE(c.model);
        character->RefreshCharacter(c.model);
        character->transform().SetLocalScale(Vector3(c.grown));
        // Gives the label a step to follow the new model and scale before its anchor is read.
        scene.Step(0.02f);
        const engine::Transform* head = character->ModelInfo()->transform().Find("Head");
        ASSERT_NE(head, nullptr);
        auto* label = character->nameContainer->GetComponent<engine::WorldLabel>();
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->Shown());
        // Measured in world height from the head of the model now worn, so the same window of 0.3
        // to 1.0 holds for every height and scale.
        const float above = label->Anchor().y - head->position().y;
        EXPECT_GT(above, 0.3f) << "the name sits on the head";
        EXPECT_LT(above, 1.0f) << "the name floats far above the head";
    }
}

}  // namespace
}  // namespace characters_test
