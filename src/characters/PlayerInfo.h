#pragma once
// The presentation of one character model: sits on the model's root, names it, carries its avatar
// and its looks, and on waking hands the model, its meshes and looks to the parent character.
#include <string>
#include <vector>

#include "characters/MaterialHandler.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"

namespace engine {
class Animator;
}

namespace hideseek {

class MovementController;

class PlayerInfo : public engine::Component {
public:
    engine::Ref<engine::GameObject> parent;  // the character wearing this model
    std::string character_Name;              // the instance's object name
    std::string characterAvatar;             // sprite name shown in the match roster
    int rosterIndex = -1;                    // roster entry the model was built from
    bool isHumanModel = true;                // ordinary human models float 0.5 m when invisible, others 1.1 m
    std::vector<MaterialHandler> allMaterialsHandler;  // the looks, indexed as MovementController's list
    engine::Ref<engine::MeshRenderer> body;
    engine::Ref<engine::MeshRenderer> costume;
    engine::Ref<engine::MeshRenderer> bodySecondSlot;  // set for a two-slot body mesh
    std::vector<engine::Ref<engine::MeshRenderer>> extraCostumeMeshes;
    std::vector<engine::Ref<engine::MeshRenderer>> bodyParts;  // extra pieces that copy the body material (head)
    engine::Ref<engine::GameObject> leftSkeats;
    engine::Ref<engine::GameObject> rightSkeats;
    engine::Ref<engine::GameObject> animationCage;  // carried by a seeker for the catch
    engine::Ref<engine::GameObject> throwPoint;     // in the right hand: where a held throwable sits
    engine::Ref<engine::GameObject> gun;            // the ice gun the hand shows while holding a gun kind
    engine::Ref<engine::GameObject> gunMuzzle;      // the gun's tip, where a gun kind is held
    engine::Ref<engine::GameObject> ragdollMain;    // main part of the ragdoll, reset with the model
    // Pieces hidden while the character is invisible (name label, accessories, shadow).
    std::vector<engine::Ref<engine::GameObject>> hideWhileInvisible;
    bool presentationActive = true;

    void Awake() override;
    void OnEnable() override;  // a model shown again (a boss's, a player body's) is the character's model again
    void Start() override;
    void OnCloned(const engine::CloneMap& map) override;

    // Hands the model, meshes, looks and skates to `parent`'s MovementController, the animator to
    // a computer character (its myAnimator) and, for the player, the model and animator to its
    // locomotion. Nothing without a parent character.
    void BindToParent();
    // false hides the presentation parts while invisible; true shows them again.
    void ActivationDeActivationHandler(bool status);
    // The seeker's villain line at match start; at most one per 8 s through the match driver's
    // villain-voice flag. Returns whether it played.
    bool PlayEvilSound();
    int evilSoundsPlayed = 0;
    MovementController* ParentCharacter() const;
    engine::Animator* ModelAnimator() const;
};

}  // namespace hideseek
