#pragma once
// Ground locomotion of the player's character: the stick sets a ground-plane velocity of fixed
// speed, the character turns towards it with critically damped smoothing, a ground check adds
// extra gravity, and the animation speed and footstep volume follow the stick.
#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Mathf.h"
#include "engine/core/Ref.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/RaycastHit.h"
#include "shared/GameLayers.h"

namespace engine {
class Rigidbody;
class CapsuleCollider;
}  // namespace engine

namespace hideseek {

class Joystick;

class BasicMovementController : public engine::Component {
public:
    engine::Ref<engine::Rigidbody> PlayerRB;
    engine::Ref<engine::GameObject> PlayerCharacter;  // the model, set by its PlayerInfo
    engine::Ref<engine::Animator> CharAnimator;       // the model's animator, set by its PlayerInfo
    bool CanControl = false;
    float PlayerSpeed = 250.0f;  // ground speed factor: velocity = input x PlayerSpeed x physics step
    float smoothTime = 0.05f;    // turn smoothing, seconds
    float _currentVelocity = 0.0f;
    engine::Vector3 m_Input{0.0f};  // normalised stick direction on the ground plane
    engine::Ref<Joystick> joystickInput;
    engine::Vector2 touch{0.0f};
    engine::Vector2 newInput{0.0f};
    int x = 0;
    int y = 0;
    float extraGravity = -10.0f;
    float heightReached = 0.0f;
    bool isGrounded_ = false;
    float verticalVelocity = 0.0f;
    engine::Ref<engine::CapsuleCollider> _capsuleCollider;  // the one found at creation; none if it was added
    engine::Vector3 colliderCenter{0.0f};
    float colliderRadius = 0.0f;
    float colliderHeight = 0.0f;
    engine::RaycastHit groundHit;
    // The "Default" layer and "Ground", where the arenas' floors are: Default alone never meets a floor.
    uint32_t groundLayer = engine::LayerMask::Bit(layers::Default) | engine::LayerMask::Bit(layers::Ground);
    float groundDistance = 0.0f;
    float groundMinDistance = 0.25f;
    float groundMaxDistance = 0.5f;
    float footstepVolume = 0.0f;  // what FootstepVolume last set; the audio backend reads it

    // Virtual operations in slot order.
    void Awake() override;
    virtual void LoadPlayer();
    virtual void SetPlayer(bool status);
    void Update() override;
    void FixedUpdate() override;
    virtual void CheckGroundDistance();
    bool PassesWalls() const;  // on a layer that walks through walls
    virtual void CheckGround();
    virtual void Finishpoint() {}

    bool isGrounded() const { return isGrounded_; }
    bool ifGrounded() const { return isGrounded_; }
    void FootstepVolume(float volume);  // stored as volume / 10

private:
    void KeepOnGround(engine::Vector3& move, float step) const;
    engine::Animator::ParameterCache speedParameter_;  // CharAnimator's "Speed"
};

}  // namespace hideseek
