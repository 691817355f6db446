#pragma once
#include <memory>

namespace engine {

// Shared by an object and every handle to it; expires when the object is deleted.
struct LifeToken {};

// Base of everything that lives in a scene and can be destroyed (objects and components).
// Copying an Object makes a new identity: handles to the original never see the copy.
class Object {
public:
    Object() = default;
    Object(const Object&) : token_(std::make_shared<LifeToken>()) {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() = default;

    std::weak_ptr<LifeToken> Token() const { return token_; }
    // Set by Destroy; the object is deleted (and its handles read null) at the end of the frame.
    bool IsDestroyPending() const { return destroyPending_; }

private:
    friend class Scene;
    std::shared_ptr<LifeToken> token_ = std::make_shared<LifeToken>();
    bool destroyPending_ = false;
};

}  // namespace engine
