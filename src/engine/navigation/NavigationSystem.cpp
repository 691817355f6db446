#include "engine/navigation/NavigationSystem.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <glm/gtc/type_ptr.hpp>
#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/navigation/NavMeshAgent.h"

namespace engine {

static_assert(sizeof(dtPolyRef) == sizeof(unsigned int), "NavMeshAgent stores a 32-bit dtPolyRef");

namespace {

constexpr int kMaxQueryNodes = 2048;
constexpr int kMaxPathPolys = 256;
constexpr int kMaxStraightCorners = 64;
constexpr int kInitialCrowdCapacity = 32;
// Moves of the transform below this are float noise of our own write, not a teleport.
constexpr float kMovedEpsilon = 1e-4f;
// An arrived agent pushed further than this from its goal (by another agent) walks back. Well under
// the 0.1 within which the gameplay counts a point as reached.
constexpr float kRearmDistance = 0.05f;
// How far off the mesh a destination or a query end point may lie.
const Vector3 kProjectExtents{2.0f, 2.0f, 2.0f};
// Detour's collision pass: four rounds, each moving an agent by at most 0.35 of its deepest overlap
// (half of it, times 0.7), or, on top of another agent, by 0.01 of its desired velocity.
constexpr float kCollisionRounds = 4.0f;
constexpr float kOverlapShare = 0.35f;
constexpr float kStackedShare = 0.01f;
// Detour's integration leaves an agent slower than this where it is.
constexpr float kSpeedFloor = 0.0001f;
// Rounding allowance of the parking's distance bounds.
constexpr float kParkSlack = 0.01f;
// An agent's neighbour search takes at most 32 agents from the proximity grid.
constexpr int kGridQueryCap = 32;

Vector3 ToVec(const float* p) { return {p[0], p[1], p[2]}; }

dtQueryFilter MaskFilter(int areaMask) {
    dtQueryFilter filter;
    filter.setIncludeFlags(static_cast<unsigned short>(static_cast<unsigned int>(areaMask) & 0xffffu));
    filter.setExcludeFlags(0);
    return filter;
}

// Snapping an agent onto the mesh: about its own size sideways, half its height up and down.
Vector3 PlacementExtents(const NavMeshAgent& agent) {
    const float side = std::max(1.0f, 2.0f * agent.radius);
    return {side, std::max(1.0f, 0.5f * agent.height), side};
}

// Detour's findNearestPoly ranks polygons under the point by height minus climb; we want plain
// straight-line distance, so every polygon in the box is measured.
class NearestPolyByDistance : public dtPolyQuery {
public:
    NearestPolyByDistance(const dtNavMeshQuery& query, const float* point) : query_(query), point_(point) {}
    void process(const dtMeshTile*, dtPoly**, dtPolyRef* refs, int count) override {
        for (int i = 0; i < count; ++i) {
            float closest[3];
            if (dtStatusFailed(query_.closestPointOnPoly(refs[i], point_, closest, nullptr))) continue;
            const float d2 = dtVdistSqr(point_, closest);
            if (d2 < bestSqr) {  // strict: the first of equals stays, in Detour's tile order
                bestSqr = d2;
                ref = refs[i];
                dtVcopy(best, closest);
            }
        }
    }
    dtPolyRef ref = 0;
    float best[3] = {0, 0, 0};
    float bestSqr = FLT_MAX;

private:
    const dtNavMeshQuery& query_;
    const float* point_;
};

bool IsZero(const float* v) { return v[0] == 0.0f && v[1] == 0.0f && v[2] == 0.0f; }

// An agent that Detour's update leaves where it is unless another agent touches it: walking on
// the mesh, asking to stand (a zero velocity, or no target), at rest, without avoidance sampling.
bool Still(const dtCrowdAgent& ag) {
    if (ag.state != DT_CROWDAGENT_STATE_WALKING) return false;
    const bool zeroVelocity = ag.targetState == DT_CROWDAGENT_TARGET_VELOCITY && IsZero(ag.targetPos);
    if (!zeroVelocity && ag.targetState != DT_CROWDAGENT_TARGET_NONE) return false;
    return IsZero(ag.vel) && IsZero(ag.dvel) && IsZero(ag.nvel) &&
           !(ag.params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE);
}

bool SameParams(const dtCrowdAgentParams& a, const dtCrowdAgentParams& b) {
    return a.radius == b.radius && a.height == b.height && a.maxAcceleration == b.maxAcceleration &&
           a.maxSpeed == b.maxSpeed && a.collisionQueryRange == b.collisionQueryRange &&
           a.pathOptimizationRange == b.pathOptimizationRange && a.separationWeight == b.separationWeight &&
           a.updateFlags == b.updateFlags && a.obstacleAvoidanceType == b.obstacleAvoidanceType &&
           a.queryFilterType == b.queryFilterType && a.userData == b.userData;
}

dtCrowdAgentParams MakeParams(const NavMeshAgent& agent) {
    dtCrowdAgentParams p{};
    p.radius = std::max(0.0f, agent.radius);
    p.height = std::max(0.01f, agent.height);
    p.maxAcceleration = std::max(0.0f, agent.acceleration);
    p.maxSpeed = std::max(0.0f, agent.speed);
    p.collisionQueryRange = p.radius * 12.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.separationWeight = 0.0f;
    // No separation: it keeps nudging agents that stand near each other, and a standing agent must
    // stay put.
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    p.userData = nullptr;
    return p;
}

// Distance from the goal at which the agent stops following the crowd's steering and walks the
// last straight stretch itself. The crowd slows agents down linearly within two radii of the goal,
// never quite arriving; the zone covers that and the braking distance at full speed.
float ApproachZone(const NavMeshAgent& agent) {
    float zone = 2.0f * agent.radius;
    if (agent.autoBraking && agent.acceleration > 0.0f)
        zone = std::max(zone, agent.speed * agent.speed / (2.0f * agent.acceleration));
    return zone + agent.stoppingDistance + 0.05f;
}

}  // namespace

void NavigationSystem::Deleter::operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
void NavigationSystem::Deleter::operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
void NavigationSystem::Deleter::operator()(dtCrowd* p) const { dtFreeCrowd(p); }

NavigationSystem::NavigationSystem(Scene& scene) : scene_(&scene) {}

NavigationSystem::~NavigationSystem() {
    for (NavMeshAgent* a : agents_) {
        a->system_ = nullptr;
        a->crowdIndex_ = -1;
    }
    // The crowd and the query refer to the mesh.
    crowd_.reset();
    query_.reset();
    navMesh_.reset();
}

bool NavigationSystem::Load(const std::vector<unsigned char>& tileData, const void* owner) {
    if (tileData.empty()) {
        spdlog::error("NavigationSystem: empty navmesh data; the current navmesh stays");
        return false;
    }
    const int size = static_cast<int>(tileData.size());
    auto* data = static_cast<unsigned char*>(dtAlloc(tileData.size(), DT_ALLOC_PERM));
    if (!data) {
        spdlog::error("NavigationSystem: out of memory for {} bytes of navmesh", size);
        return false;
    }
    std::memcpy(data, tileData.data(), tileData.size());
    const auto* header = reinterpret_cast<const dtMeshHeader*>(data);
    std::unique_ptr<dtNavMesh, Deleter> mesh(dtAllocNavMesh());
    if (tileData.size() < sizeof(dtMeshHeader) || header->magic != DT_NAVMESH_MAGIC ||
        header->version != DT_NAVMESH_VERSION || !mesh || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        // The mesh owns the data only once its tile is in.
        dtFree(data);
        spdlog::error("NavigationSystem: {} bytes are not a Detour navmesh tile; the current navmesh stays", size);
        return false;
    }
    std::unique_ptr<dtNavMeshQuery, Deleter> query(dtAllocNavMeshQuery());
    if (!query || dtStatusFailed(query->init(mesh.get(), kMaxQueryNodes))) {
        spdlog::error("NavigationSystem: navmesh query does not initialise; the current navmesh stays");
        return false;
    }
    // Positions survive the swap: agents in the old crowd wrote theirs to position_ last frame.
    crowd_.reset();
    for (NavMeshAgent* a : agents_) a->crowdIndex_ = -1;
    query_ = std::move(query);
    navMesh_ = std::move(mesh);
    owner_ = owner;
    generation_ = ++nextGeneration_;
    RebuildCrowd();
    return true;
}

void NavigationSystem::Unload(const void* owner) {
    if (!navMesh_ || owner != owner_) return;
    crowd_.reset();
    for (NavMeshAgent* a : agents_) {
        a->crowdIndex_ = -1;
        a->velocity_ = Vector3(0.0f);
        a->lastPlacement_ = a->transform().position();
    }
    query_.reset();
    navMesh_.reset();
    owner_ = nullptr;
    generation_ = ++nextGeneration_;
}

bool NavigationSystem::Project(const Vector3& point, const Vector3& halfExtents, unsigned int& ref,
                               Vector3& onMesh) const {
    if (!query_) return false;
    const dtQueryFilter filter = MaskFilter(-1);
    dtPolyRef found = 0;
    float nearest[3];
    if (dtStatusFailed(query_->findNearestPoly(glm::value_ptr(point), glm::value_ptr(halfExtents), &filter, &found,
                                               nearest)) ||
        !found)
        return false;
    ref = found;
    onMesh = ToVec(nearest);
    return true;
}

bool NavigationSystem::SamplePosition(const Vector3& point, NavMeshHit& hit, float maxDistance, int areaMask) {
    hit = NavMeshHit{};
    if (!query_ || !(maxDistance >= 0.0f)) return false;
    const dtQueryFilter filter = MaskFilter(areaMask);
    const float extents[3] = {maxDistance, maxDistance, maxDistance};
    NearestPolyByDistance nearest(*query_, glm::value_ptr(point));
    if (dtStatusFailed(query_->queryPolygons(glm::value_ptr(point), extents, &filter, &nearest)) || !nearest.ref)
        return false;
    const float distance = std::sqrt(nearest.bestSqr);
    if (distance > maxDistance) return false;
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    navMesh_->getTileAndPolyByRefUnsafe(nearest.ref, &tile, &poly);
    hit.position = ToVec(nearest.best);
    hit.normal = Vec3::up;
    hit.distance = distance;
    hit.mask = 1 << poly->getArea();
    hit.hit = true;
    return true;
}

bool NavigationSystem::CalculatePath(const Vector3& source, const Vector3& target, int areaMask, NavMeshPath& path) {
    path.ClearCorners();
    if (!query_) return false;
    const dtQueryFilter filter = MaskFilter(areaMask);
    dtPolyRef startRef = 0, endRef = 0;
    float start[3], end[3];
    if (dtStatusFailed(query_->findNearestPoly(glm::value_ptr(source), glm::value_ptr(kProjectExtents), &filter,
                                               &startRef, start)) ||
        !startRef)
        return false;
    if (dtStatusFailed(query_->findNearestPoly(glm::value_ptr(target), glm::value_ptr(kProjectExtents), &filter,
                                               &endRef, end)) ||
        !endRef)
        return false;
    dtPolyRef polys[kMaxPathPolys];
    int npolys = 0;
    if (dtStatusFailed(query_->findPath(startRef, endRef, start, end, &filter, polys, &npolys, kMaxPathPolys)) ||
        npolys == 0)
        return false;
    const bool complete = polys[npolys - 1] == endRef;
    if (!complete) query_->closestPointOnPoly(polys[npolys - 1], end, end, nullptr);
    float corners[kMaxStraightCorners * 3];
    unsigned char flags[kMaxStraightCorners];
    dtPolyRef cornerPolys[kMaxStraightCorners];
    int ncorners = 0;
    if (dtStatusFailed(query_->findStraightPath(start, end, polys, npolys, corners, flags, cornerPolys, &ncorners,
                                                kMaxStraightCorners, 0)) ||
        ncorners == 0)
        return false;
    for (int i = 0; i < ncorners; ++i) path.corners.push_back(ToVec(&corners[i * 3]));
    path.status = complete ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
    return true;
}

bool NavigationSystem::Raycast(const Vector3& source, const Vector3& target, NavMeshHit& hit, int areaMask) {
    hit = NavMeshHit{};
    if (!query_) return false;
    const dtQueryFilter filter = MaskFilter(areaMask);
    dtPolyRef startRef = 0;
    float start[3];
    if (dtStatusFailed(query_->findNearestPoly(glm::value_ptr(source), glm::value_ptr(kProjectExtents), &filter,
                                               &startRef, start)) ||
        !startRef) {
        // Off the mesh nothing is walkable: blocked where it starts.
        hit.position = source;
        hit.distance = 0.0f;
        hit.hit = true;
        return true;
    }
    float t = 0.0f;
    float normal[3] = {0, 0, 0};
    dtPolyRef polys[kMaxPathPolys];
    int npolys = 0;
    if (dtStatusFailed(query_->raycast(startRef, start, glm::value_ptr(target), &filter, &t, normal, polys, &npolys,
                                       kMaxPathPolys)) ||
        npolys == 0)
        return false;
    const bool blocked = t <= 1.0f;  // FLT_MAX when the ray reached target
    Vector3 end = blocked ? ToVec(start) + (target - ToVec(start)) * t : target;
    float h = end.y;
    if (dtStatusSucceed(query_->getPolyHeight(polys[npolys - 1], glm::value_ptr(end), &h))) end.y = h;
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    navMesh_->getTileAndPolyByRefUnsafe(polys[npolys - 1], &tile, &poly);
    hit.position = end;
    hit.normal = blocked ? ToVec(normal) : Vector3(0.0f);
    hit.distance = Vec3::Distance(ToVec(start), end);
    hit.mask = 1 << poly->getArea();
    hit.hit = blocked;
    return blocked;
}

// ---- agents ----

dtCrowdAgent* NavigationSystem::CrowdAgent(const NavMeshAgent& agent) const {
    if (!crowd_ || agent.crowdIndex_ < 0) return nullptr;
    return crowd_->getEditableAgent(agent.crowdIndex_);
}

void NavigationSystem::Attach(NavMeshAgent& agent) {
    agent.system_ = this;
    agent.crowdIndex_ = -1;
    agent.appliedStopped_ = false;
    agent.position_ = agent.transform().position();
    agent.lastPlacement_ = agent.position_;
    agents_.push_back(&agent);
    if (!navMesh_) return;
    if (static_cast<int>(agents_.size()) > crowdCapacity_ || agent.radius > crowdMaxRadius_) {
        RebuildCrowd();
        return;
    }
    if (Place(agent, agent.position_)) Resume(agent);
}

void NavigationSystem::Detach(NavMeshAgent& agent) {
    RemoveFromCrowd(agent);
    agents_.erase(std::remove(agents_.begin(), agents_.end(), &agent), agents_.end());
    agent.system_ = nullptr;
    agent.hasDestination_ = false;
    agent.motion_ = NavMeshAgent::Motion::Idle;
    agent.velocity_ = Vector3(0.0f);
}

void NavigationSystem::RebuildCrowd() {
    crowd_.reset();
    for (NavMeshAgent* a : agents_) a->crowdIndex_ = -1;
    if (!navMesh_) return;

    int capacity = kInitialCrowdCapacity;
    while (capacity < static_cast<int>(agents_.size())) capacity *= 2;
    float maxRadius = 1.0f;
    for (const NavMeshAgent* a : agents_) maxRadius = std::max(maxRadius, a->radius);
    crowd_.reset(dtAllocCrowd());
    if (!crowd_ || !crowd_->init(capacity, maxRadius, navMesh_.get())) {
        spdlog::error("NavigationSystem: crowd of {} agents does not initialise; agents stay off the mesh", capacity);
        crowd_.reset();
        return;
    }
    crowdCapacity_ = capacity;
    crowdMaxRadius_ = maxRadius;
    // One avoidance setting for everybody: the adaptive sampler at Detour's medium quality (5
    // directions, 2 rings, 2 refinements: 22 samples per agent and update).
    dtObstacleAvoidanceParams avoidance{};
    avoidance.velBias = 0.5f;
    avoidance.weightDesVel = 2.0f;
    avoidance.weightCurVel = 0.75f;
    avoidance.weightSide = 0.75f;
    avoidance.weightToi = 2.5f;
    avoidance.horizTime = 2.5f;
    avoidance.gridSize = 33;
    avoidance.adaptiveDivs = 5;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 2;
    crowd_->setObstacleAvoidanceParams(0, &avoidance);

    for (NavMeshAgent* a : agents_) {
        const Vector3 at = a->updatePosition ? a->transform().position() : a->position_;
        if (!Place(*a, at)) continue;
        if (a->hasDestination_) {
            unsigned int ref = 0;
            Vector3 onMesh;
            if (Project(a->requested_, kProjectExtents, ref, onMesh)) {
                a->destination_ = onMesh;
                a->destinationRef_ = ref;
                a->motion_ = NavMeshAgent::Motion::Following;
            } else {
                spdlog::warn("NavMeshAgent on '{}': the rebuilt navmesh has no point near its destination; "
                             "it stops", a->gameObject().name);
                a->hasDestination_ = false;
                a->motion_ = NavMeshAgent::Motion::Idle;
            }
        }
        Resume(*a);
    }
}

bool NavigationSystem::Place(NavMeshAgent& agent, const Vector3& position) {
    RemoveFromCrowd(agent);
    unsigned int ref = 0;
    Vector3 onMesh;
    if (!crowd_ || !Project(position, PlacementExtents(agent), ref, onMesh)) {
        if (crowd_)
            spdlog::warn("NavMeshAgent on '{}': no navmesh near ({:.2f}, {:.2f}, {:.2f}); it waits off the mesh",
                         agent.gameObject().name, position.x, position.y, position.z);
        agent.lastPlacement_ = position;
        return false;
    }
    const dtCrowdAgentParams params = MakeParams(agent);
    const int index = crowd_->addAgent(glm::value_ptr(onMesh), &params);
    if (index < 0) {
        spdlog::error("NavMeshAgent on '{}': the crowd refused it; it waits off the mesh", agent.gameObject().name);
        agent.lastPlacement_ = position;
        return false;
    }
    agent.crowdIndex_ = index;
    agent.settled_ = false;
    agent.position_ = onMesh;
    agent.velocity_ = Vector3(0.0f);
    agent.approachSpeed_ = 0.0f;
    agent.appliedStopped_ = false;
    if (agent.updatePosition) {
        agent.transform().SetPosition(onMesh);
        agent.lastWritten_ = agent.transform().position();
    }
    return true;
}

void NavigationSystem::RemoveFromCrowd(NavMeshAgent& agent) {
    if (crowd_ && agent.crowdIndex_ >= 0) crowd_->removeAgent(agent.crowdIndex_);
    agent.crowdIndex_ = -1;
}

void NavigationSystem::Halt(NavMeshAgent& agent) {
    dtCrowdAgent* ag = CrowdAgent(agent);
    if (!ag) return;
    const float zero[3] = {0, 0, 0};
    crowd_->requestMoveVelocity(agent.crowdIndex_, zero);
    dtVset(ag->vel, 0, 0, 0);
    dtVset(ag->dvel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    ag->desiredSpeed = 0.0f;
    agent.approachSpeed_ = 0.0f;
}

void NavigationSystem::RequestMove(NavMeshAgent& agent) {
    agent.motion_ = NavMeshAgent::Motion::Following;
    if (agent.crowdIndex_ < 0) return;
    crowd_->requestMoveTarget(agent.crowdIndex_, agent.destinationRef_, glm::value_ptr(agent.destination_));
}

// After (re)placing: head for the destination, or stand still.
void NavigationSystem::Resume(NavMeshAgent& agent) {
    if (!agent.hasDestination_) {
        agent.motion_ = NavMeshAgent::Motion::Idle;
        Halt(agent);
        crowd_->resetMoveTarget(agent.crowdIndex_);
        return;
    }
    agent.motion_ = NavMeshAgent::Motion::Following;
    if (agent.isStopped) {
        Halt(agent);
        agent.appliedStopped_ = true;
    } else {
        RequestMove(agent);
    }
}

bool NavigationSystem::SetDestination(NavMeshAgent& agent, const Vector3& target) {
    if (agent.crowdIndex_ < 0) {
        spdlog::warn("NavMeshAgent on '{}': SetDestination needs an enabled agent placed on a navmesh",
                     agent.gameObject().name);
        return false;
    }
    unsigned int ref = 0;
    Vector3 onMesh;
    if (!Project(target, kProjectExtents, ref, onMesh)) {
        spdlog::warn("NavMeshAgent on '{}': no navmesh near destination ({:.2f}, {:.2f}, {:.2f})",
                     agent.gameObject().name, target.x, target.y, target.z);
        return false;
    }
    agent.requested_ = target;
    // The same point again (a chase re-sending it every frame): keep the path and any final approach.
    if (agent.hasDestination_ && agent.motion_ != NavMeshAgent::Motion::Idle &&
        Vec3::Distance(onMesh, agent.destination_) < kMovedEpsilon)
        return true;
    agent.destination_ = onMesh;
    agent.destinationRef_ = ref;
    agent.hasDestination_ = true;
    agent.motion_ = NavMeshAgent::Motion::Following;
    // A stopped agent owes the request; the resume in PrepareMotion sends it, even when the stop is
    // lifted again before the next update.
    if (!agent.isStopped) RequestMove(agent);
    else agent.appliedStopped_ = true;
    return true;
}

void NavigationSystem::ResetPath(NavMeshAgent& agent) {
    agent.hasDestination_ = false;
    agent.motion_ = NavMeshAgent::Motion::Idle;
    if (!CrowdAgent(agent)) return;
    Halt(agent);
    crowd_->resetMoveTarget(agent.crowdIndex_);
}

bool NavigationSystem::Warp(NavMeshAgent& agent, const Vector3& position) {
    unsigned int ref = 0;
    Vector3 onMesh;
    if (!crowd_ || !Project(position, PlacementExtents(agent), ref, onMesh)) return false;
    if (!Place(agent, onMesh)) return false;
    Resume(agent);
    return true;
}

void NavigationSystem::Move(NavMeshAgent& agent, const Vector3& offset) {
    dtCrowdAgent* ag = CrowdAgent(agent);
    if (!ag) return;
    const Vector3 target = ToVec(ag->npos) + offset;
    ag->corridor.movePosition(glm::value_ptr(target), query_.get(), crowd_->getFilter(0));
    dtVcopy(ag->npos, ag->corridor.getPos());
    agent.position_ = ToVec(ag->npos);
    if (agent.updatePosition) {
        agent.transform().SetPosition(agent.position_);
        agent.lastWritten_ = agent.transform().position();
    }
}

bool NavigationSystem::IsOnNavMesh(const NavMeshAgent& agent) const {
    const dtCrowdAgent* ag = CrowdAgent(agent);
    return ag && ag->state != DT_CROWDAGENT_STATE_INVALID;
}

bool NavigationSystem::HasPath(const NavMeshAgent& agent) const {
    const dtCrowdAgent* ag = CrowdAgent(agent);
    if (!ag || !agent.hasDestination_) return false;
    if (agent.motion_ == NavMeshAgent::Motion::Approaching || agent.motion_ == NavMeshAgent::Motion::Arrived) return true;
    if (agent.isStopped) return true;  // the path waits for the resume
    return ag->targetState == DT_CROWDAGENT_TARGET_VALID;
}

bool NavigationSystem::PathPending(const NavMeshAgent& agent) const {
    const dtCrowdAgent* ag = CrowdAgent(agent);
    if (!ag || !agent.hasDestination_ || agent.isStopped || agent.motion_ != NavMeshAgent::Motion::Following)
        return false;
    return ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

float NavigationSystem::RemainingDistance(const NavMeshAgent& agent) const {
    const dtCrowdAgent* ag = CrowdAgent(agent);
    if (!agent.hasDestination_) return 0.0f;
    if (!ag) return Mathf::Infinity;
    switch (agent.motion_) {
        case NavMeshAgent::Motion::Arrived: return 0.0f;
        case NavMeshAgent::Motion::Approaching: return Vec3::Distance(agent.position_, agent.goal_);
        default: break;
    }
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->corridor.getPathCount() == 0) return Mathf::Infinity;
    float corners[kMaxStraightCorners * 3];
    unsigned char flags[kMaxStraightCorners];
    dtPolyRef polys[kMaxStraightCorners];
    int n = 0;
    query_->findStraightPath(ag->npos, ag->corridor.getTarget(), ag->corridor.getPath(), ag->corridor.getPathCount(),
                             corners, flags, polys, &n, kMaxStraightCorners, 0);
    float length = 0.0f;
    Vector3 from = ToVec(ag->npos);
    for (int i = 0; i < n; ++i) {
        const Vector3 c = ToVec(&corners[i * 3]);
        length += Vec3::Distance(from, c);
        from = c;
    }
    if (n == 0 || !(flags[n - 1] & DT_STRAIGHTPATH_END)) length += Vec3::Distance(from, ToVec(ag->corridor.getTarget()));
    return length;
}

// ---- frame ----

void NavigationSystem::AfterUpdate(float deltaTime) {
    if (!crowd_) return;
    for (const NavMeshAgent* a : agents_) {
        if (a->radius > crowdMaxRadius_) {
            RebuildCrowd();
            break;
        }
    }
    // A transform moved by a tween or a teleport since the agent wrote it: the agent follows.
    for (NavMeshAgent* a : agents_) FollowTransform(*a);
    for (NavMeshAgent* a : agents_) {
        if (a->crowdIndex_ < 0) continue;
        PrepareMotion(*a);
        PushParameters(*a);
    }
    // A paused game (time scale 0) moves nobody.
    if (deltaTime > 0.0f) {
        ParkStandingAgents(deltaTime);
        crowd_->update(deltaTime, nullptr);
        Unpark();
    }
    for (NavMeshAgent* a : agents_) {
        if (a->crowdIndex_ < 0) continue;
        if (deltaTime > 0.0f && a->motion_ == NavMeshAgent::Motion::Approaching && !a->isStopped) Approach(*a, deltaTime);
        WriteTransform(*a, deltaTime);
    }
}

void NavigationSystem::FollowTransform(NavMeshAgent& agent) {
    if (!agent.updatePosition) return;
    const Vector3 now = agent.transform().position();
    if (agent.crowdIndex_ >= 0) {
        if (Vec3::Distance(now, agent.lastWritten_) <= kMovedEpsilon) return;
        if (Place(agent, now)) Resume(agent);
        return;
    }
    // Off the mesh: try again each time the transform has been moved somewhere new.
    if (Vec3::Distance(now, agent.lastPlacement_) <= kMovedEpsilon) return;
    if (Place(agent, now)) Resume(agent);
}

void NavigationSystem::PushParameters(NavMeshAgent& agent) {
    dtCrowdAgentParams params = MakeParams(agent);
    // An agent that wants to stand still (a zero velocity, or no target after a halt) comes out of
    // Detour's avoidance sampling with the zero velocity it went in with: the sampler's pattern
    // has the desired speed as its radius. It skips the sampling.
    const dtCrowdAgent* ag = CrowdAgent(agent);
    const bool velocityTarget = ag->targetState == DT_CROWDAGENT_TARGET_VELOCITY;
    const bool noTarget = ag->targetState == DT_CROWDAGENT_TARGET_NONE;
    const float* wanted = velocityTarget ? ag->targetPos : ag->dvel;
    if ((velocityTarget || noTarget) && wanted[0] == 0.0f && wanted[1] == 0.0f && wanted[2] == 0.0f &&
        (velocityTarget || ag->desiredSpeed == 0.0f))
        params.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OBSTACLE_AVOIDANCE);
    if (!SameParams(params, ag->params)) agent.settled_ = false;
    crowd_->updateAgentParameters(agent.crowdIndex_, &params);
}

// Detour's update of an agent at rest that nothing touches is the identity on it: it stays where
// it is, at rest. Such an agent, seen to come out of an update unchanged (settled) and not moved
// since, sits out the update: Detour skips every agent that is not walking, except that it keeps
// it in the proximity grid, so walkers still find it as a neighbour, avoid it and collide with it
// exactly as before. What it would have done itself is to be pushed, so it stays in whenever
// something can reach it within the update: a walker within its own move and push of it, or a
// standing agent taking part. Standing agents that touch each other (a huddle) were seen at rest
// together; they sit out together as long as nothing else comes near and each one's neighbour
// search is sure to find the same agents (few enough around it).
void NavigationSystem::ParkStandingAgents(float deltaTime) {
    parked_ = 0;
    bodies_.clear();
    bool anyStanding = false;
    float maxRadius = 0.0f;
    float maxSlip = 0.0f;
    float maxDrive = 0.0f;
    for (NavMeshAgent* a : agents_) {
        dtCrowdAgent* ag = CrowdAgent(*a);
        if (!ag) continue;
        const bool standing = parkStanding_ && a->settled_ && Still(*ag) &&
                              std::memcmp(a->restAt_, ag->npos, sizeof a->restAt_) == 0;
        if (!standing) dtVcopy(a->restAt_, ag->npos);  // what the update's end compares with
        anyStanding = anyStanding || standing;
        // Integration moves an agent by its velocity, changed by at most its acceleration's share
        // of the frame (or not at all below Detour's speed floor): within `slip` of the forecast.
        Body b{a, ag, ag->npos[0], ag->npos[2], ag->params.radius, 0.0f, standing, false, false};
        if (!standing) {
            b.x += ag->vel[0] * deltaTime;
            b.z += ag->vel[2] * deltaTime;
            b.slip = (ag->params.maxAcceleration * deltaTime + kSpeedFloor) * deltaTime;
        }
        bodies_.push_back(b);
        maxRadius = std::max(maxRadius, b.radius);
        maxSlip = std::max(maxSlip, b.slip);
        float drive = ag->params.maxSpeed;
        if (ag->targetState == DT_CROWDAGENT_TARGET_VELOCITY) drive = std::max(drive, dtVlen(ag->targetPos));
        maxDrive = std::max(maxDrive, drive);
    }
    if (!anyStanding) return;

    const int n = static_cast<int>(bodies_.size());
    byX_.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) byX_[static_cast<size_t>(i)] = i;
    std::sort(byX_.begin(), byX_.end(),
              [this](int l, int r) { return bodies_[static_cast<size_t>(l)].x < bodies_[static_cast<size_t>(r)].x; });
    auto body = [this](int u) -> Body& { return bodies_[static_cast<size_t>(byX_[static_cast<size_t>(u)])]; };
    auto distSqr = [](const Body& p, const Body& q) {
        const float dx = p.x - q.x;
        const float dz = p.z - q.z;
        return dx * dx + dz * dz;
    };
    // Collisions push only agents that overlap. The deepest overlap after integration bounds the
    // first round's pushes (each agent moves at most 0.35 of it), and each round's pushes deepen an
    // overlap by at most twice that: the pushes of all four rounds have one bound for everybody.
    bool overlap = false;
    float deepest = 0.0f;
    const float overlapWindow = 2.0f * (maxRadius + maxSlip) + kParkSlack;
    for (int u = 0; u < n; ++u) {
        const Body& p = body(u);
        for (int v = u + 1; v < n; ++v) {
            const Body& q = body(v);
            if (q.x - p.x > overlapWindow) break;
            const float contact = p.radius + q.radius + p.slip + q.slip + kParkSlack;
            const float d2 = distSqr(p, q);
            if (d2 > contact * contact) continue;
            overlap = true;
            deepest = std::max(deepest, contact - std::sqrt(d2));
            // Overlapping, both take part; two standing agents in contact may be a huddle.
            if (p.standing && q.standing) continue;
            body(u).stirred = true;
            body(v).stirred = true;
        }
    }
    float push = 0.0f;
    if (overlap) {
        const float stacked = kStackedShare * maxDrive;
        for (int round = 0; round < static_cast<int>(kCollisionRounds); ++round) {
            const float step = kOverlapShare * std::min(deepest, 2.0f * maxRadius) + stacked;
            push += step;
            deepest += 2.0f * step;
        }
        push += kParkSlack;
    }
    // An agent that something can reach is stirred: it may be pushed as far as push.
    auto reach = [push](const Body& b) { return b.slip + (b.stirred || b.huddled ? push : 0.0f); };

    // The pairs that can meet in the update.
    pairs_.clear();
    const float meetWindow = 2.0f * (maxRadius + maxSlip + push) + kParkSlack;
    for (int u = 0; u < n; ++u) {
        const Body& p = body(u);
        for (int v = u + 1; v < n; ++v) {
            const Body& q = body(v);
            if (q.x - p.x > meetWindow) break;
            if (p.stirred && q.stirred) continue;
            const float d2 = distSqr(p, q);
            const float furthest = p.radius + q.radius + p.slip + q.slip + 2.0f * push + kParkSlack;
            if (d2 > furthest * furthest) continue;
            const float contact = p.radius + q.radius + kParkSlack;
            pairs_.push_back({byX_[static_cast<size_t>(u)], byX_[static_cast<size_t>(v)], d2,
                              p.standing && q.standing && d2 <= contact * contact});
        }
    }
    for (const Pair& pr : pairs_) {
        if (!pr.touching) continue;
        bodies_[static_cast<size_t>(pr.a)].huddled = true;
        bodies_[static_cast<size_t>(pr.b)].huddled = true;
    }
    // Stirring spreads: what can reach a stirred agent, pushed as far as it can be, is stirred too.
    for (bool changed = true; changed;) {
        changed = false;
        for (const Pair& pr : pairs_) {
            Body& p = bodies_[static_cast<size_t>(pr.a)];
            Body& q = bodies_[static_cast<size_t>(pr.b)];
            if (p.stirred && q.stirred) continue;
            if (pr.touching && !p.stirred && !q.stirred) continue;  // one huddle
            const float limit = p.radius + q.radius + reach(p) + reach(q) + kParkSlack;
            if (pr.distSqr > limit * limit) continue;
            p.stirred = q.stirred = true;
            changed = true;
        }
        if (changed) continue;
        // A huddle's pushes are the same only if each member finds the same neighbours: all those it
        // can touch among the few it keeps, and the grid's answer not cut short.
        const float cell = 3.0f * crowdMaxRadius_;
        for (Body& p : bodies_) {
            if (!p.huddled || p.stirred) continue;
            const float near = p.radius + maxRadius + reach(p) + maxSlip + push + kParkSlack;
            const float box = p.ag->params.collisionQueryRange + cell + maxRadius + maxSlip;
            int nearCount = 0;
            int boxCount = 0;
            for (const Body& q : bodies_) {
                const float dx = q.x - p.x;
                const float dz = q.z - p.z;
                if (std::abs(dx) <= box && std::abs(dz) <= box) ++boxCount;
                if (&q != &p && dx * dx + dz * dz <= near * near) ++nearCount;
            }
            if (nearCount <= DT_CROWDAGENT_MAX_NEIGHBOURS && boxCount <= kGridQueryCap) continue;
            p.stirred = true;
            changed = true;
        }
    }
    for (Body& b : bodies_) {
        if (!b.standing || b.stirred) continue;
        b.ag->state = DT_CROWDAGENT_STATE_INVALID;
        b.agent->parked_ = true;
        ++parked_;
    }
}

// After the update: the parked agents walk on the mesh again; every other one is settled if the
// update left it at rest where it was.
void NavigationSystem::Unpark() {
    for (NavMeshAgent* a : agents_) {
        dtCrowdAgent* ag = CrowdAgent(*a);
        if (!ag) continue;
        if (a->parked_) {
            ag->state = DT_CROWDAGENT_STATE_WALKING;
            a->parked_ = false;
            continue;
        }
        a->settled_ = Still(*ag) && std::memcmp(a->restAt_, ag->npos, sizeof a->restAt_) == 0;
    }
}

void NavigationSystem::PrepareMotion(NavMeshAgent& agent) {
    dtCrowdAgent* ag = CrowdAgent(agent);
    if (agent.isStopped) {
        if (!agent.appliedStopped_ || ag->targetState != DT_CROWDAGENT_TARGET_VELOCITY) Halt(agent);
        agent.appliedStopped_ = true;
        return;
    }
    if (agent.appliedStopped_) {
        agent.appliedStopped_ = false;
        if (agent.hasDestination_ && agent.motion_ != NavMeshAgent::Motion::Arrived) RequestMove(agent);
    }
    if (!agent.hasDestination_ || ag->state != DT_CROWDAGENT_STATE_WALKING) return;

    const Vector3 position = ToVec(ag->npos);
    if (agent.motion_ == NavMeshAgent::Motion::Arrived) {
        if (Vec3::Distance(position, agent.goal_) > agent.stoppingDistance + kRearmDistance) RequestMove(agent);
        return;
    }
    if (agent.motion_ != NavMeshAgent::Motion::Following || ag->targetState != DT_CROWDAGENT_TARGET_VALID) return;
    // The last stretch must be in plain sight (the next corner is the end) and within reach of the
    // braking zone.
    const Vector3 goal = ToVec(ag->corridor.getTarget());
    if (Vec3::Distance(position, goal) > ApproachZone(agent)) return;
    float corners[2 * 3];
    unsigned char flags[2] = {0, 0};
    dtPolyRef polys[2];
    const int n = ag->corridor.findCorners(corners, flags, polys, 2, query_.get(), crowd_->getFilter(0));
    if (n > 0 && !(flags[0] & DT_STRAIGHTPATH_END)) return;
    const float speedNow = dtVlen(ag->vel);
    Halt(agent);
    agent.goal_ = goal;
    agent.approachSpeed_ = speedNow;
    agent.motion_ = NavMeshAgent::Motion::Approaching;
}

// Straight to the goal at the agent's speed, braking so it stops on the goal rather than near it.
void NavigationSystem::Approach(NavMeshAgent& agent, float deltaTime) {
    dtCrowdAgent* ag = CrowdAgent(agent);
    const Vector3 position = ToVec(ag->npos);
    const Vector3 toGoal = agent.goal_ - position;
    const float distance = Vec3::Magnitude(toGoal);
    const float remaining = distance - agent.stoppingDistance;
    float speed = agent.speed;
    if (agent.acceleration > 0.0f) {
        speed = Mathf::MoveTowards(agent.approachSpeed_, agent.speed, agent.acceleration * deltaTime);
        if (agent.autoBraking) speed = std::min(speed, std::sqrt(2.0f * agent.acceleration * std::max(remaining, 0.0f)));
    }
    const float step = speed * deltaTime;
    Vector3 next;
    bool arrived = false;
    if (remaining <= 0.0f || step >= remaining) {
        next = distance > 0.0f ? position + toGoal * (std::max(remaining, 0.0f) / distance) : position;
        arrived = true;
    } else {
        next = position + toGoal * (step / distance);
    }
    ag->corridor.movePosition(glm::value_ptr(next), query_.get(), crowd_->getFilter(0));
    dtVcopy(ag->npos, ag->corridor.getPos());
    dtVset(ag->vel, 0, 0, 0);
    if (arrived) {
        agent.motion_ = NavMeshAgent::Motion::Arrived;
        agent.approachSpeed_ = 0.0f;
    } else {
        agent.approachSpeed_ = speed;
    }
}

void NavigationSystem::WriteTransform(NavMeshAgent& agent, float deltaTime) {
    const dtCrowdAgent* ag = CrowdAgent(agent);
    const Vector3 now = ToVec(ag->npos);
    const bool unmoved = std::memcmp(&now, &agent.position_, sizeof now) == 0;
    agent.velocity_ = deltaTime > 0.0f ? (now - agent.position_) / deltaTime : Vector3(0.0f);
    agent.position_ = now;
    if (agent.updatePosition) {
        // Standing where the last write left the transform, the write would change nothing; it
        // would only list the transform as moved for the physics world to compare.
        const Vector3 at = agent.transform().position();
        if (!unmoved || std::memcmp(&at, &agent.lastWritten_, sizeof at) != 0) {
            agent.transform().SetPosition(now);
            agent.lastWritten_ = agent.transform().position();
        }
    }
    if (agent.updateRotation && deltaTime > 0.0f) {
        const Vector3 flat(agent.velocity_.x, 0.0f, agent.velocity_.z);
        if (Vec3::SqrMagnitude(flat) > 1e-6f) {
            const Quaternion facing = Quat::LookRotation(flat);
            agent.transform().SetRotation(
                Quat::RotateTowards(agent.transform().rotation(), facing, agent.angularSpeed * deltaTime));
        }
    }
}

}  // namespace engine
