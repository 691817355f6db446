#pragma once
// A second, simple pool: `amountToPool` inactive copies of `objectToPool` under this object, made
// when it is first active; GetPooledObject hands out the first copy not active in the hierarchy.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace hideseek {

class pooler : public engine::Component {
public:
    engine::Ref<engine::GameObject> objectToPool;
    int amountToPool = 0;

    void Start() override;
    engine::GameObject* GetPooledObject() const;  // null when every copy is out

private:
    std::vector<engine::Ref<engine::GameObject>> pooled_;
};

}  // namespace hideseek
