#pragma once
// Moves the pieces of a character model (body, head, eyes, hands, feet, costume, accessory) so that
// what its animator plays shows: a breathing idle, a running bob with swinging hands and feet, the
// catch lunge, the flinch of a hit (also "Freeze", "Trap", "Stun"), the jumps of "Celebration", the
// slump of "loose", the hover of "FloatGhost" and the stroke of "Swimming". It only moves the
// pieces' local transforms, each from the rest pose it had when the model was built; the
// character's own transform, colliders and the model root (which invisibility lifts) are never
// touched. The pose of the frame is worked out after the animator's update (LateUpdate), where the
// pieces the game reads (the right hand, which holds the throw point) take it; the pieces that only
// show take it when the frame is drawn (OnWillRender), so a run that draws nothing skips them.
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Mathf.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace hideseek {

class CharacterPose : public engine::Component {
public:
    // How a piece follows the pose.
    enum class Part { Upper, Head, HandLeft, HandRight, FootLeft, FootRight };

    // The pose of one frame, in the model's local space.
    struct Pose {
        float lift = 0.0f;      // metres the upper body rises (a bob, a slump when negative)
        float air = 0.0f;       // metres the whole character leaves the ground (a hop, a hover)
        float lean = 0.0f;      // degrees forward about the hips
        float roll = 0.0f;      // degrees sideways about the hips
        float yaw = 0.0f;       // degrees about the vertical
        float nod = 0.0f;       // degrees the head tips forward on top of the lean
        float stride = 0.0f;    // -1..1: the left foot forward, the right foot back
        float handSwing = 0.0f; // -1..1: the left hand forward
        float handRaise = 0.0f; // 0..1: hands at the sides .. above the head
        float reach = 0.0f;     // 0..1: both hands forward (a catch, a stroke)
    };

    float hipHeight = 0.5f;   // metres: the pivot of lean and roll
    float neckHeight = 1.0f;  // metres: the pivot of the head's nod
    float handReach = 0.3f;  // metres a hand travels at full swing
    float footReach = 0.2f;  // metres a foot travels at full stride

    // When a piece takes the frame's pose: at once, for a piece the game reads (what it carries is
    // thrown, held or aimed from), or when the frame is drawn, for one that only shows.
    enum class Posing { WhenDrawn, EveryFrame };

    // A piece that the pose moves, with its rest place. Built by the model builder.
    void AddPiece(engine::GameObject& piece, Part part, Posing posing = Posing::WhenDrawn);

    void OnCloned(const engine::CloneMap& map) override;
    void LateUpdate() override;
    void OnWillRender() override;

    const Pose& current() const { return current_; }

private:
    struct Piece {
        engine::Ref<engine::GameObject> object;
        Part part;
        engine::Vector3 restPosition;
        engine::Quaternion restRotation;
    };
    // What the animator asks for now; `clock` is the seconds the pose has been running.
    Pose PoseFor(const engine::Animator& animator, float clock);
    // Puts `pieces` in `pose`; with `shownOnly`, inactive ones wait (they are posed once shown).
    void Apply(const Pose& pose, std::vector<Piece>& pieces, bool shownOnly);

    std::vector<Piece> everyFrame_, whenDrawn_;  // the pieces by their Posing
    // The object's animator and where it keeps the parameters the pose reads.
    engine::Ref<engine::Animator> animator_;
    engine::Animator::ParameterCache celebration_, loose_, floatGhost_, swimming_;
    Pose current_;
    float clock_ = 0.0f;
    bool posed_ = false;  // a pose was worked out: until then the pieces keep their rest places
};

}  // namespace hideseek
