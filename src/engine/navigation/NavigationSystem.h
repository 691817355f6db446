#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Mathf.h"
#include "engine/core/SceneSystem.h"
#include "engine/navigation/NavMeshHit.h"
#include "engine/navigation/NavMeshPath.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;
class dtQueryFilter;
struct dtCrowdAgent;

namespace engine {

class Scene;
class NavMeshAgent;

// The navmesh of one scene (scene.System<NavigationSystem>()): the Detour mesh, its query object
// and the crowd that moves every enabled NavMeshAgent, after Update, by the scaled frame time.
// Agents are stepped in the order they were enabled, so a replay moves them identically.
class NavigationSystem : public SceneSystem {
public:
    explicit NavigationSystem(Scene& scene);
    ~NavigationSystem() override;
    NavigationSystem(const NavigationSystem&) = delete;
    NavigationSystem& operator=(const NavigationSystem&) = delete;

    // Replaces the navmesh with (a copy of) tile data from NavMeshBuilder. Every agent stays where
    // it is, snapped onto the new mesh, and keeps its destination. owner names who loaded it, for
    // Unload. False, keeping the current mesh, when the data does not load.
    bool Load(const std::vector<unsigned char>& tileData, const void* owner);
    // Drops the navmesh if owner loaded it; agents wait off the mesh until the next Load.
    void Unload(const void* owner);
    bool hasNavMesh() const { return navMesh_ != nullptr; }
    const void* owner() const { return owner_; }
    // Names the mesh queries run on now: it changes at every Load and Unload, and no two meshes
    // of any scene share one, so equal queries under one generation give equal answers.
    uint64_t meshGeneration() const { return generation_; }

    bool SamplePosition(const Vector3& point, NavMeshHit& hit, float maxDistance, int areaMask);
    bool CalculatePath(const Vector3& source, const Vector3& target, int areaMask, NavMeshPath& path);
    bool Raycast(const Vector3& source, const Vector3& target, NavMeshHit& hit, int areaMask);

    void AfterUpdate(float deltaTime) override;

    // On (the default), an agent standing still with nothing in reach that moves sits out Detour's
    // per-agent work (path, boundary, neighbours, steering, collisions, the move along the mesh)
    // while walkers still meet it as an obstacle; every agent moves exactly as with it off, when
    // all of them go through all of Detour's update every frame.
    void SetParkStandingAgents(bool on) { parkStanding_ = on; }
    bool parkStandingAgents() const { return parkStanding_; }
    // How many agents sat out the last update.
    int parkedAgents() const { return parked_; }

private:
    friend class NavMeshAgent;
    struct Deleter {
        void operator()(dtNavMesh* p) const;
        void operator()(dtNavMeshQuery* p) const;
        void operator()(dtCrowd* p) const;
    };

    // Agent side, called by NavMeshAgent.
    void Attach(NavMeshAgent& agent);
    void Detach(NavMeshAgent& agent);
    bool SetDestination(NavMeshAgent& agent, const Vector3& target);
    void ResetPath(NavMeshAgent& agent);
    bool Warp(NavMeshAgent& agent, const Vector3& position);
    void Move(NavMeshAgent& agent, const Vector3& offset);
    bool HasPath(const NavMeshAgent& agent) const;
    bool PathPending(const NavMeshAgent& agent) const;
    float RemainingDistance(const NavMeshAgent& agent) const;
    bool IsOnNavMesh(const NavMeshAgent& agent) const;

    // Crowd bookkeeping.
    void RebuildCrowd();
    bool Place(NavMeshAgent& agent, const Vector3& position);
    void RemoveFromCrowd(NavMeshAgent& agent);
    void Halt(NavMeshAgent& agent);
    void RequestMove(NavMeshAgent& agent);
    bool Project(const Vector3& point, const Vector3& halfExtents, unsigned int& ref, Vector3& onMesh) const;
    void PushParameters(NavMeshAgent& agent);
    dtCrowdAgent* CrowdAgent(const NavMeshAgent& agent) const;
    void WriteTransform(NavMeshAgent& agent, float deltaTime);
    void Resume(NavMeshAgent& agent);

    // Per-frame steps, in AfterUpdate order.
    void FollowTransform(NavMeshAgent& agent);
    void PrepareMotion(NavMeshAgent& agent);
    void ParkStandingAgents(float deltaTime);
    void Unpark();
    void Approach(NavMeshAgent& agent, float deltaTime);

    // One crowd agent as the parking sees it before an update.
    struct Body {
        NavMeshAgent* agent;
        dtCrowdAgent* ag;
        float x, z, radius;  // where its own velocity takes it in the update
        float slip;          // how far from there its acceleration can take it
        bool standing;
        bool huddled;  // standing, touching another standing agent
        bool stirred;  // something can reach it in the update: it may be pushed, and takes part
    };
    // Two of them close enough to meet in the update.
    struct Pair {
        int a, b;
        float distSqr;
        bool touching;  // both standing, in contact
    };

    Scene* scene_;
    const void* owner_ = nullptr;
    uint64_t generation_ = 0;  // 0: no mesh yet
    static inline uint64_t nextGeneration_ = 0;
    std::unique_ptr<dtNavMesh, Deleter> navMesh_;
    std::unique_ptr<dtNavMeshQuery, Deleter> query_;
    std::unique_ptr<dtCrowd, Deleter> crowd_;
    int crowdCapacity_ = 0;
    float crowdMaxRadius_ = 0.0f;
    std::vector<NavMeshAgent*> agents_;  // enabled agents, in the order they were enabled
    bool parkStanding_ = true;
    std::vector<Body> bodies_;
    std::vector<int> byX_;
    std::vector<Pair> pairs_;
    int parked_ = 0;  // agents sitting out the last update
};

}  // namespace engine
