/*
 * Fires copies of a prefab at a target in range and steers each one: a shot starts on a jump
 * tween, then Update ends the tween and moves the bullet straight at the target's current
 * position. shots_ tracks a bullet until its reference goes empty.
 */
#include "level/Throw.h"

#include "engine/core/CloneMap.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace hideseek {

namespace {
constexpr float kLeaveArcAt = 0.2f;  // fraction of the jump
constexpr float kArrived = 0.2f;     // m
}  // namespace

void Throw::OnCloned(const engine::CloneMap& map) {
    map.RemapInPlace(target);
    map.RemapInPlace(bulletPrefab);
    // Shots in flight belong to the launcher that fired them, so a clone starts with none.
    shots_.clear();
}

void Throw::OnEnable() { countDown = 0.0f; }

void Throw::Update() {
    const float now = engine::Time::time();
    if (target && bulletPrefab &&
        glm::distance(transform().position(), target->transform().position()) < distanceToShoot && countDown <= now) {
        countDown += timeDelay;
        // Drops the shots missed while out of range: with countDown 0, timeDelay 2 and now 10, the
        // next shot is due at 12 instead of one every frame until caught up.
        if (countDown < now) countDown = now + timeDelay;
        engine::GameObject* bullet = scene().Instantiate(*bulletPrefab, transform().position(), transform().rotation());
        bullet->SetActive(true);
        Shot shot;
        shot.bullet = bullet;
        shot.startedAt = now;
        shot.jump = engine::Tween::Jump(bullet->transform(), target->transform().position(), jumpPower, 1, jumpSpeed);
        shots_.push_back(std::move(shot));
    }
    const float dt = engine::Time::deltaTime();
    for (Shot& s : shots_) {
        if (!s.bullet) continue;
        if (!s.homing && now - s.startedAt >= kLeaveArcAt * jumpSpeed) {
            // The tween must end first, or it and the homing step would both set the position.
            s.jump.Kill();
            s.homing = true;
        }
        if (!s.homing || !target) continue;
        const engine::Vector3 to = target->transform().position() - s.bullet->transform().position();
        const float d = glm::length(to);
        // Also keeps the division by d below away from zero.
        if (d <= kArrived) continue;
        const float step = std::min(d, bulletSpeed * dt);
        s.bullet->transform().SetPosition(s.bullet->transform().position() + to / d * step);
    }
    std::erase_if(shots_, [](const Shot& s) { return !s.bullet; });
}

}  // namespace hideseek
