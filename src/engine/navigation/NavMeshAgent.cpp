/*
 * Passes an agent's requests to the NavigationSystem it is attached to. OnEnable attaches the
 * agent and OnDisable detaches it; system_ is not assigned here but tested before each use.
 * Without it the queries answer false or 0 and the requests do nothing, with a warning from
 * SetDestination and Warp.
 */
#include "engine/navigation/NavMeshAgent.h"

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/navigation/NavigationSystem.h"

namespace engine {

// The runtime fields are left to their initialisers, so a copy has no system until it is enabled
// itself. A new setting must be added to this list, or copies get its default.
NavMeshAgent::NavMeshAgent(const NavMeshAgent& other)
    : Component(other),
      speed(other.speed),
      angularSpeed(other.angularSpeed),
      acceleration(other.acceleration),
      stoppingDistance(other.stoppingDistance),
      radius(other.radius),
      height(other.height),
      autoBraking(other.autoBraking),
      updatePosition(other.updatePosition),
      updateRotation(other.updateRotation),
      isStopped(other.isStopped) {}

void NavMeshAgent::OnEnable() { scene().System<NavigationSystem>().Attach(*this); }

void NavMeshAgent::OnDisable() {
    if (system_) system_->Detach(*this);
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
    if (!system_) {
        spdlog::warn("NavMeshAgent on '{}': SetDestination on a disabled agent", gameObject().name);
        return false;
    }
    return system_->SetDestination(*this, target);
}

Vector3 NavMeshAgent::destination() const { return hasDestination_ ? destination_ : position_; }

void NavMeshAgent::ResetPath() {
    if (system_) system_->ResetPath(*this);
}

bool NavMeshAgent::hasPath() const { return system_ && system_->HasPath(*this); }

bool NavMeshAgent::pathPending() const { return system_ && system_->PathPending(*this); }

// A detached agent reports 0, the same as on arrival; isOnNavMesh() is false for it.
float NavMeshAgent::remainingDistance() const { return system_ ? system_->RemainingDistance(*this) : 0.0f; }

bool NavMeshAgent::isOnNavMesh() const { return system_ && system_->IsOnNavMesh(*this); }

bool NavMeshAgent::Warp(const Vector3& position) {
    if (!system_) {
        spdlog::warn("NavMeshAgent on '{}': Warp on a disabled agent", gameObject().name);
        return false;
    }
    return system_->Warp(*this, position);
}

void NavMeshAgent::Move(const Vector3& offset) {
    if (system_) system_->Move(*this, offset);
}

}  // namespace engine
