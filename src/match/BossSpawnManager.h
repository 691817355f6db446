#pragma once
// Chooses which boss model the boss seeker wears on a boss level, preferring bosses not yet beaten,
// and pictures and names that boss on the boss offer.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Scene;
class Text;
}  // namespace engine

namespace hideseek {

namespace content {
struct BossesData;
}

struct SpawnData {
    engine::Ref<engine::GameObject> boss;  // the model, hidden until chosen
    std::string bossPanel;                 // its picture on the offer panel (a sprite name)
    engine::Vector4 bossPanelTint{1.0f};   // the picture's colour: the boss's own
    int bossIndex = 0;
    bool isComplete = false;
};

class BossSpawnManager : public engine::Component {
public:
    static BossSpawnManager* instance;

    std::vector<SpawnData> bossData;
    std::vector<std::string> bossesNames;  // the boss models' names, bossData order
    int currentBoss = 0;
    engine::Ref<engine::GameObject> boss;  // the model shown now
    std::string bossPath = "Characters/Bosses/";
    std::vector<int> allBossesIndex;
    bool isOnce = false;
    int randomBossIndex = 0;
    engine::Ref<engine::Image> bossImage;    // the picture on the boss offer panel
    engine::Ref<engine::Text> bossNameText;  // the name under it

    // A boss model per entry of the roster under the boss seeker `seeker`, and the spawner on it.
    static BossSpawnManager* Build(engine::Scene& scene, engine::GameObject& seeker, const content::BossesData& bosses);

    void Awake() override;
    void OnDestroy() override;

    void SpawningRandom();
    void BossLevelEnable();
    void BossLevelDone();
    void BossSpawnerRest();
};

}  // namespace hideseek
