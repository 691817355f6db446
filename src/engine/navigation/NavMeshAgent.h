#pragma once
#include "engine/core/Component.h"
#include "engine/core/Mathf.h"

namespace engine {

class NavigationSystem;

// Moves its object over the scene's navmesh towards a destination, steered by the scene's
// DetourCrowd (NavigationSystem). Each frame, after Update, the agent moves and writes its position
// (and, turning at angularSpeed, its heading) to the transform; when something else moved the
// transform since that write (a tween, a teleport), the agent first jumps there, keeping its
// destination.
//
// Given a destination the agent ends exactly on it (or stoppingDistance short of it) and stands
// still, velocity zero. Enabling places the agent at the transform's position; disabling takes it
// off the mesh and forgets the destination. A copy (Instantiate) has the settings, not the motion.
class NavMeshAgent : public Component {
public:
    NavMeshAgent() = default;
    NavMeshAgent(const NavMeshAgent& other);
    ~NavMeshAgent() override = default;

    // Settings, read every frame.
    float speed = 3.5f;            // m/s
    float angularSpeed = 120.0f;   // deg/s, turning to face the direction of travel
    float acceleration = 8.0f;     // m/s^2; also the braking rate with autoBraking
    float stoppingDistance = 0.0f;
    float radius = 0.5f;
    float height = 2.0f;
    bool autoBraking = true;       // slow down for the destination instead of arriving at full speed
    bool updatePosition = true;    // write the position to the transform
    bool updateRotation = true;    // turn the transform towards the direction of travel
    // Holds the agent where it is, keeping the destination; clearing it goes on from there.
    bool isStopped = false;

    // Projects target onto the navmesh and heads there. False (and no change) when the agent is
    // not on a navmesh or no mesh lies near target.
    bool SetDestination(const Vector3& target);
    // The projected destination; the agent's own position while it has none.
    Vector3 destination() const;
    // Forgets the destination; the agent stops where it is.
    void ResetPath();
    bool hasPath() const;
    bool pathPending() const;
    // Length of the path still ahead: 0 on arrival or without a destination, infinity while no
    // path exists yet.
    float remainingDistance() const;
    bool isOnNavMesh() const;
    // Puts the agent on the mesh point nearest to position (also moving the transform), keeping the
    // destination. False, leaving the agent as it was, when no mesh lies near position.
    bool Warp(const Vector3& position);
    // Moves the agent by offset along the mesh surface, stopping at its borders.
    void Move(const Vector3& offset);
    // Displacement of the last frame over its duration: zero once arrived or stopped.
    Vector3 velocity() const { return velocity_; }
    // Where the simulation has the agent; equals the transform's position while updatePosition holds.
    Vector3 nextPosition() const { return position_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationSystem;

    enum class Motion { Idle, Following, Approaching, Arrived };

    // Runtime state, owned by the NavigationSystem; never copied.
    NavigationSystem* system_ = nullptr;
    int crowdIndex_ = -1;
    Motion motion_ = Motion::Idle;
    bool hasDestination_ = false;
    unsigned int destinationRef_ = 0;  // dtPolyRef of destination_
    Vector3 destination_{0.0f};
    Vector3 requested_{0.0f};  // before projection; re-projected when the navmesh is rebuilt
    Vector3 goal_{0.0f};       // where the final approach ends (the path's end, short of unreachable targets)
    float approachSpeed_ = 0.0f;
    bool appliedStopped_ = false;
    Vector3 position_{0.0f};
    Vector3 velocity_{0.0f};
    Vector3 lastWritten_{0.0f};  // transform position right after the agent wrote it
    Vector3 lastPlacement_{0.0f};  // where an off-mesh agent last failed to find the mesh
    // The crowd's last update left this standing agent exactly where it was, at restAt_, with the
    // parameters it still has: until it moves or changes, it may sit out the crowd's updates.
    bool settled_ = false;
    bool parked_ = false;  // sitting out the current update
    float restAt_[3] = {0.0f, 0.0f, 0.0f};
};

}  // namespace engine
