#pragma once
#include <unordered_map>

#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class Component;

// Original -> copy, for every object and component Instantiate copied in one call.
class CloneMap {
public:
    void Add(const Object* original, Object* copy) { map_[original] = copy; }
    Object* Find(const Object* original) const {
        auto it = map_.find(original);
        return it == map_.end() ? nullptr : it->second;
    }
    // A handle into the copied hierarchy now points at the copy; a handle to anything else is kept.
    template <class T>
    Ref<T> Remap(const Ref<T>& ref) const {
        T* p = ref.get();
        if (!p) return ref;
        Object* copy = Find(static_cast<const Object*>(p));
        return copy ? Ref<T>(static_cast<T*>(copy)) : ref;
    }
    template <class T>
    void RemapInPlace(Ref<T>& ref) const { ref = Remap(ref); }

private:
    std::unordered_map<const Object*, Object*> map_;
};

}  // namespace engine
