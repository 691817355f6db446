#pragma once
// The character model templates of a scene (scene.System<CharacterPool>()): one inactive model per
// roster entry, built on first use from the roster content. RefreshCharacter instantiates them.
#include <string_view>
#include <vector>

#include "content/RosterData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneSystem.h"

namespace engine {
class Scene;
}

namespace hideseek {

class CharacterPool : public engine::SceneSystem {
public:
    explicit CharacterPool(engine::Scene& scene);

    // Replaces the roster (and drops the templates built so far). Without a call the roster is
    // read from the content folder on first use; an unreadable roster leaves the pool empty.
    void SetRoster(content::RosterData roster);
    const content::RosterData& Roster();
    int Count();

    // The template of roster entry `index`; an index outside the roster falls back to entry 0
    // with a log line. Null only for an empty roster.
    engine::GameObject* GetCharacter(int index);
    // The template whose model name is `name`; null (logged) when no entry has it.
    engine::GameObject* GetCharacter(std::string_view name);

private:
    void EnsureRoster();
    engine::GameObject* TemplateAt(int index);

    engine::Scene& scene_;
    content::RosterData roster_;
    bool rosterLoaded_ = false;
    engine::Ref<engine::GameObject> container_;  // inactive parent of the templates
    std::vector<engine::Ref<engine::GameObject>> templates_;
};

}  // namespace hideseek
