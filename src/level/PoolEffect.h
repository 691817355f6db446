#pragma once
// What a pooled effect does while it is out, starting again each time the copy is activated: its
// shape swells from a third of `size` to `size` and fades away over `lifetime` seconds, and its
// pieces (a burst's blobs) fly out from the middle, shrinking as they go. A held effect (an ice
// block) stands at its full size and only fades over the last quarter of its life.
// An impact also gets a flash (a bright ball that swells and is gone in a blink) and a ring that
// runs out over the floor under it, so it reads from the follow camera's distance.
// An effect that lives outside the pool can put itself away at the end, ready to play again.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Mathf.h"
#include "engine/core/Ref.h"

namespace engine {
class CloneMap;
class MeshRenderer;
}  // namespace engine

namespace hideseek {

class PoolEffect : public engine::Component {
public:
    float lifetime = 1.0f;  // seconds
    float size = 1.0f;      // metres across at the end
    float startAlpha = 0.85f;
    bool held = false;
    bool hideAtEnd = false;  // deactivates itself when its life is over (an effect outside the pool)
    // Flying pieces and the way each flies (a unit direction; the flight reaches `size` metres).
    std::vector<engine::Ref<engine::MeshRenderer>> pieces;
    std::vector<engine::Vector3> directions;
    float pieceSize = 0.2f;  // metres across at the start
    engine::Ref<engine::MeshRenderer> flash;  // none: no flash
    float flashSeconds = 0.3f;
    engine::Ref<engine::MeshRenderer> ring;   // none: no ring
    float ringSeconds = 0.55f;
    float ringSize = 2.5f;  // metres across at its widest

    void OnEnable() override;
    void Update() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    void Apply() const;
    float age_ = 0.0f;
};

}  // namespace hideseek
