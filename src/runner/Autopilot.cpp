#include "runner/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "characters/Joystick.h"
#include "characters/MovementController.h"
#include "characters/ai/NpcController.h"
#include "level/Collectables.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshHit.h"
#include "engine/navigation/NavMeshPath.h"
#include "match/GameManagerFixed.h"
#include "match/GameplaySceneBuilder.h"

namespace hideseek::runner {

namespace {

// Re-planning four times a second follows a moving seeker closely enough; path queries are the
// cost of a frame, so not every frame.
constexpr float kReplanSeconds = 0.25f;
// A corner closer than this (metres, on the ground plane) counts as reached.
constexpr float kCornerReached = 0.4f;
// A caged team-mate is worth freeing when the seeker is at least this far (metres) from the cage.
constexpr float kSafeRescueDistance = 9.0f;
// A flight candidate stands for the point of the mesh nearest to it within this many metres.
constexpr float kSampleReach = 2.0f;
// More than the rounding of two distances of an arena's size (metres): a bound made of them with
// this added is never below the true one.
constexpr float kReachRounding = 0.01f;
// Flight candidates: rings around the player, metres.
constexpr float kRingRadii[] = {4.0f, 8.0f, 13.0f};
constexpr int kRingDirections = 12;
// Pickups this far (metres, on the ground plane) are worth a detour; a hider leaves one that the
// seeker stands closer to than kPickupSafeDistance.
constexpr float kPickupReach = 9.0f;
constexpr float kPickupSafeDistance = 7.0f;
constexpr float kPickupStand = 0.5f;  // m: standing on the pickup
// Armed, an opponent between these distances (m) is turned towards: the throw range is about 7.07 m.
constexpr float kThrowMin = 2.5f;
constexpr float kThrowMax = 6.5f;

float FlatDistance(const engine::Vector3& a, const engine::Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// Whether two points hold the same floats, bit for bit.
bool SameBits(const engine::Vector3& a, const engine::Vector3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool Usable(const NpcController* npc) { return npc && npc->gameObject().activeInHierarchy(); }

// The most a flight candidate can score, and where it stands in the candidate list.
struct Bound {
    float bound;
    size_t index;
};

float PathLength(const engine::NavMeshPath& path) {
    float length = 0.0f;
    for (size_t i = 1; i < path.corners.size(); ++i) length += glm::distance(path.corners[i - 1], path.corners[i]);
    return length;
}

}  // namespace

void Autopilot::Reset() {
    corners_.clear();
    nextCorner_ = 0;
    replanIn_ = 0.0f;
    planned_ = false;
}

engine::Vector3 Autopilot::ChooseHiderGoal(GameplayScene& made, const engine::Vector3& me) const {
    GameManagerFixed* gm = made.manager;
    const engine::GameObject* seekerObject = gm->npcSeeker.get();
    if (!seekerObject || !seekerObject->activeInHierarchy()) return me;
    const engine::Vector3 seeker = seekerObject->transform().position();

    // Free a caged team-mate first when the seeker is far from its cage.
    float bestRescue = std::numeric_limits<float>::max();
    engine::Vector3 rescue{};
    for (NpcController* hider : made.hiders) {
        if (!Usable(hider) || !hider->isBusted) continue;
        const engine::Vector3 cage = hider->transform().position();
        if (FlatDistance(cage, seeker) < kSafeRescueDistance) continue;
        const float d = FlatDistance(cage, me);
        if (d < bestRescue) {
            bestRescue = d;
            rescue = cage;
        }
    }
    if (bestRescue < std::numeric_limits<float>::max()) return rescue;

    // Otherwise the reachable point that leaves the most room to the seeker, preferring points
    // whose path does not pass near it.
    std::vector<engine::Vector3> candidates;
    for (const auto& point : gm->randomNavmeshPoints)
        if (point) candidates.push_back(point->transform().position());
    for (float radius : kRingRadii)
        for (int i = 0; i < kRingDirections; ++i) {
            const float angle = engine::Mathf::PI * 2.0f * static_cast<float>(i) / kRingDirections;
            candidates.push_back(me + engine::Vector3{std::cos(angle) * radius, 0.0f, std::sin(angle) * radius});
        }

    // The point with the highest score wins, the earliest candidate among equal scores. A point's
    // score is at most its own distance to the seeker (closest starts there and only shrinks, the
    // path's length only takes away), and the point lies within kSampleReach of its candidate: the
    // candidates are looked at farthest from the seeker first, and once one cannot reach the best
    // score so far none after it can; a point that cannot beat the best needs no path.
    std::vector<Bound> order;
    order.reserve(candidates.size());
    for (size_t i = 0; i < candidates.size(); ++i) {
        const float bound = FlatDistance(candidates[i], seeker) + (kSampleReach + kReachRounding);
        order.push_back({std::isnan(bound) ? std::numeric_limits<float>::infinity() : bound, i});
    }
    std::stable_sort(order.begin(), order.end(), [](const Bound& a, const Bound& b) { return a.bound > b.bound; });
    float bestScore = -std::numeric_limits<float>::max();
    size_t bestIndex = candidates.size();  // none yet
    engine::Vector3 best = me;
    const auto beats = [&](float score, size_t i) {
        return score > bestScore || (bestIndex < candidates.size() && score == bestScore && i < bestIndex);
    };
    for (const Bound& b : order) {
        if (!(b.bound > bestScore)) break;
        engine::NavMeshHit hit;
        if (!engine::NavMesh::SamplePosition(candidates[b.index], hit, kSampleReach)) continue;
        if (!beats(FlatDistance(hit.position, seeker), b.index)) continue;
        engine::NavMeshPath path;
        if (!engine::NavMesh::CalculatePath(me, hit.position, engine::NavMesh::AllAreas, path) ||
            path.status != engine::NavMeshPathStatus::PathComplete)
            continue;
        float closest = FlatDistance(hit.position, seeker);
        for (const auto& corner : path.corners) closest = std::min(closest, FlatDistance(corner, seeker) * 1.5f);
        const float score = closest - 0.05f * PathLength(path);
        if (beats(score, b.index)) {
            bestScore = score;
            bestIndex = b.index;
            best = hit.position;
        }
    }
    return best;
}

bool Autopilot::ChooseSeekerGoal(GameplayScene& made, const engine::Vector3& me, engine::Vector3& goal) const {
    float best = std::numeric_limits<float>::max();
    for (NpcController* hider : made.hiders) {
        if (!Usable(hider) || hider->isBusted) continue;
        const engine::Vector3 at = hider->transform().position();
        const float d = FlatDistance(at, me);
        if (d < best) {
            best = d;
            goal = at;
        }
    }
    return best < std::numeric_limits<float>::max();
}

bool Autopilot::ChoosePickupGoal(GameplayScene& made, const engine::Vector3& me, engine::Vector3& goal) const {
    GameManagerFixed* gm = made.manager;
    const MovementController* player = gm->PlayerCharacter();
    if (!player) return false;
    const bool seeking = gm->currentMode == mode::seeker;
    const engine::GameObject* seekerObject = gm->npcSeeker.get();
    const bool seekerNear = !seeking && seekerObject && seekerObject->activeInHierarchy();
    const engine::Vector3 seeker = seekerNear ? seekerObject->transform().position() : engine::Vector3(0.0f);
    float best = kPickupReach;
    bool found = false;
    const auto consider = [&](const Collectables* c) {
        if (!c || !c->gameObject().activeInHierarchy()) return;
        const engine::Vector3 at = c->transform().position();
        if (seekerNear && (FlatDistance(at, seeker) < kPickupSafeDistance || FlatDistance(me, seeker) < kPickupSafeDistance))
            return;
        const float d = FlatDistance(at, me);
        if (d < best) {
            best = d;
            goal = at;
            found = true;
        }
    };
    for (const auto& c : gm->activePowerUps) {
        if (!c) continue;
        // The sight is a seeker's and invisibility a hider's: the other side is granted nothing.
        if (c->currentPowerUp == PowerUps::xray && !seeking) continue;
        if (c->currentPowerUp == PowerUps::invisible && seeking) continue;
        consider(c.get());
    }
    if (!player->canThrow)
        for (const auto& c : gm->activeThrowables) consider(c.get());
    return found;
}

bool Autopilot::ChooseThrowGoal(GameplayScene& made, const engine::Vector3& me, engine::Vector3& goal) const {
    GameManagerFixed* gm = made.manager;
    const MovementController* player = gm->PlayerCharacter();
    if (!player || !player->canThrow) return false;
    float best = kThrowMax;
    bool found = false;
    const auto consider = [&](const MovementController* target) {
        if (!target || !target->gameObject().activeInHierarchy()) return;
        const float d = FlatDistance(target->transform().position(), me);
        if (d >= kThrowMin && d < best) {
            best = d;
            goal = target->transform().position();
            found = true;
        }
    };
    if (gm->currentMode == mode::seeker) {
        for (NpcController* hider : made.hiders)
            if (Usable(hider) && !hider->isBusted) consider(hider);
    } else if (gm->npcSeeker) {
        consider(gm->npcSeeker->GetComponent<MovementController>());
    }
    return found;
}

bool Autopilot::Holding(GameplayScene& made, const engine::Vector3& me) const {
    for (const auto& c : made.manager->activePowerUps)
        if (c && c->gameObject().activeInHierarchy() && c->loadingObject && c->loadingObject->activeSelf() &&
            FlatDistance(c->transform().position(), me) < kPickupStand + 0.6f)
            return true;
    return false;
}

void Autopilot::Steer(Joystick& stick, const engine::Vector3& me) {
    while (nextCorner_ < corners_.size() && FlatDistance(corners_[nextCorner_], me) < kCornerReached) ++nextCorner_;
    if (nextCorner_ >= corners_.size()) {
        stick.Release();
        return;
    }
    const engine::Vector3 to = corners_[nextCorner_] - me;
    const float length = std::hypot(to.x, to.z);
    if (length < 1e-4f) {
        stick.Release();
        return;
    }
    stick.SetAxes(to.x / length, to.z / length);
}

void Autopilot::Drive(GameplayScene& made, float dt) {
    GameManagerFixed* gm = made.manager;
    Joystick* stick = gm ? made.Stick() : nullptr;
    if (!stick) return;
    const engine::GameObject* body = gm->mainPlayer.get();
    if (!body) {
        stick->Release();
        return;
    }
    const engine::Vector3 me = body->transform().position();

    // A hold on a power-up runs while the player stands still on it.
    if (Holding(made, me)) {
        made.joystick->Release();
        replanIn_ = 0.0f;
        return;
    }
    replanIn_ -= dt;
    if (replanIn_ <= 0.0f) {
        replanIn_ = kReplanSeconds;
        engine::Vector3 goal = me;
        const bool seeking = gm->currentMode == mode::seeker;
        if (ChooseThrowGoal(made, me, goal) || ChoosePickupGoal(made, me, goal)) {
            // the item first
        } else if (seeking) {
            if (!ChooseSeekerGoal(made, me, goal)) goal = me;
        } else {
            goal = ChooseHiderGoal(made, me);
        }
        nextCorner_ = 0;
        // From where the last path was asked for to the same goal on the same mesh (the clock
        // stopped under an advert, a player held in place), the path is that one again.
        const uint64_t mesh = engine::NavMesh::Generation();
        if (!planned_ || mesh != plannedMesh_ || !SameBits(me, plannedFrom_) || !SameBits(goal, plannedTo_)) {
            planned_ = true;
            plannedMesh_ = mesh;
            plannedFrom_ = me;
            plannedTo_ = goal;
            engine::NavMeshPath path;
            corners_.clear();
            if (engine::NavMesh::CalculatePath(me, goal, engine::NavMesh::AllAreas, path) && !path.corners.empty())
                corners_ = path.corners;
            else
                corners_ = {goal};  // off the mesh: head straight for it
        }
    }
    Steer(*stick, me);
}

}  // namespace hideseek::runner
