/*
 * Stores each pose relative to its parent and works out world values on demand by recursing up the
 * parent chain; none are cached, so a read costs the depth of the hierarchy. World setters convert
 * into the parent's space and store only local values. Changes of pose or parent end in Touch,
 * which puts a watched transform on its scene's moved list. SetParent keeps both sides of the raw
 * parent/child links in step.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cstring>

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

// The scene's moved list holds raw pointers, so a transform still on it must be taken off before
// it dies.
Transform::~Transform() {
    if (listed_) gameObject_->scene().ForgetMovedTransform(this);
}

void Transform::List() {
    listed_ = true;
    gameObject_->scene().movedTransforms_.push_back(this);
}

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const Vector3& world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
    Touch();
}

Quaternion Transform::rotation() const {
    return parent_ ? Quat::Product(parent_->rotation(), localRotation_) : localRotation_;
}

void Transform::SetRotation(const Quaternion& world) {
    // World is parent times local, so local is the parent's inverse times world. Normalizing keeps
    // rounding errors from building up over repeated turns.
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * world) : glm::normalize(world);
    Touch();
}

Vector3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    const Vector3 p = localRotation_ * (local * localScale_) + localPosition_;
    return parent_ ? parent_->TransformPoint(p) : p;
}

// Undoes TransformPoint in reverse: the outermost ancestor first, then at each level translation,
// rotation and scale.
Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    const Vector3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    const Vector3 unrotated = glm::inverse(localRotation_) * (inParent - localPosition_);
    // An axis scaled to 0 cannot be inverted; it yields 0 instead of infinity or NaN.
    auto safeDiv = [](float v, float s) { return s != 0.0f ? v / s : 0.0f; };
    return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y), safeDiv(unrotated.z, localScale_.z)};
}

glm::mat4 Transform::localToWorldMatrix() const {
    glm::mat4 m = glm::mat4_cast(localRotation_);
    // Scaling the rotation's columns equals rotation times scale, so points are scaled first, as
    // in TransformPoint.
    m[0] *= localScale_.x;
    m[1] *= localScale_.y;
    m[2] *= localScale_.z;
    m[3] = glm::vec4(localPosition_, 1.0f);
    return parent_ ? parent_->localToWorldMatrix() * m : m;
}

void Transform::Rotate(const Vector3& eulerDegrees) {
    // Objects turned by the same angles one after another (every spinning coin of a frame) share
    // the turn's quaternion: the same bits in give the same bits out.
    thread_local Vector3 lastDegrees{0.0f};
    thread_local Quaternion lastTurn = Quat::Euler(lastDegrees);
    // Compares bits, not values: 0.0 and -0.0 count as different, which costs only a
    // recomputation.
    if (std::memcmp(&lastDegrees, &eulerDegrees, sizeof lastDegrees) != 0) {
        lastTurn = Quat::Euler(eulerDegrees);
        lastDegrees = eulerDegrees;
    }
    localRotation_ = glm::normalize(localRotation_ * lastTurn);
    Touch();
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    const Quaternion q = Quat::AngleAxis(degrees, axis);
    // The offset from the pivot is turned, then added back: pivot (1,0,0), position (3,0,0) and
    // 180 degrees about y give (-1,0,0).
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& worldTarget, const Vector3& up) {
    const Vector3 dir = worldTarget - position();
    // Closer than a millionth of a unit there is no usable direction, so the rotation stays.
    if (glm::dot(dir, dir) < 1e-12f) return;
    SetRotation(Quat::LookRotation(dir, up));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // The walk starts at the new parent itself, so parenting a transform to itself is refused too.
    // A cycle would make the recursive world getters endless.
    for (Transform* p = parent; p; p = p->parent_) {
        if (p == this) {
            spdlog::error("Transform::SetParent: '{}' cannot become a child of its own descendant",
                          gameObject_->name);
            return;
        }
    }
    // The world pose must be read before the links change, since afterwards the same getters go
    // through the new parent.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    const bool wasActive = gameObject_->activeInHierarchy();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    Touch();
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vector3 ps = parent_ ? parent_->lossyScale() : Vector3(1.0f);
        // World scale 2 under a parent scale of 4 becomes local 0.5; under a parent scale of 0 the
        // world value is kept as it is.
        auto safeDiv = [](float v, float s) { return s != 0.0f ? v / s : v; };
        SetLocalScale({safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)});
    }
    gameObject_->OnHierarchyActiveMaybeChanged(wasActive);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        spdlog::error("Transform::GetChild: index {} out of range for '{}' ({} children)", index, gameObject_->name,
                      childCount());
        return nullptr;
    }
    return children_[static_cast<size_t>(index)];
}

// Takes the first child with a matching name at each level and never backtracks, so a later
// sibling of the same name is not searched. An empty path gives null; a trailing slash is ignored.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : at->children_)
            if (c->gameObject_->name == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return at == this ? nullptr : const_cast<Transform*>(at);
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    const auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // The size is taken after the removal: with three children, index 5 becomes 2, the last place.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

}  // namespace engine
