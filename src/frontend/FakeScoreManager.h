#pragma once
// The leaderboard: the player's row among rows of generated names, kept in the saved progress
// ("HighScoreCount" rows, "PlayerName" + i and "PlayerScore" + i; row 0 is the player's). Showing
// it climbs the player's row from the rank of its saved score to the rank of the score earned
// since, one rank at a time with a jump sound, saves the new score and then calls back.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

namespace engine {
class Text;
}

namespace hideseek {

class UIController;

class FakeScoreManager : public engine::Component {
public:
    static FakeScoreManager* instance;

    struct Row {
        std::string name;
        int score = 0;
        bool player = false;
    };
    static constexpr int kRows = 30;   // the player's and 29 generated
    static constexpr int kShown = 7;   // rows on the screen at once

    // Fills the LeaderBoard panel with its rows under the rank line (ui.leaderboardRank) and
    // becomes the controller's leaderboard pop-up (ui.leaderboardPopup).
    static FakeScoreManager* Build(engine::Scene& scene, UIController& ui, engine::GameObject* panel);

    // While active, each rank the player's row climbs plays the jump sound.
    engine::Ref<engine::GameObject> leaderboardSource;
    engine::Ref<engine::GameObject> leaderboardPanel;
    std::vector<engine::Ref<engine::Text>> rowTexts;  // kShown lines, best rank first
    engine::Ref<engine::Text> rankText;
    engine::Ref<engine::Text> gapText;  // "..." where ranks are left out
    float stepSeconds = 0.12f;  // real time per rank climbed

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // The saved rows, row 0 the player's; missing or damaged rows are made again, so there are
    // always kRows whatever "HighScoreCount" says.
    std::vector<Row> LoadRows() const;
    // The score the player has earned: 100 for every level passed.
    static int PlayerScore();
    static std::string PlayerName();
    // 1-based rank of `score` among the generated rows (the player wins ties).
    static int RankOf(const std::vector<Row>& rows, int score);

    void ShowLeaderboard(std::function<void()> onComplete);
    bool Climbing() const { return climbing_; }
    int shownRank = 0;  // the player's rank on the screen now

private:
    engine::Coroutine Climb(int from, int to);
    void Display(int playerRank, int playerScore);
    void Finish();

    std::vector<Row> rows_;
    std::function<void()> onComplete_;
    engine::CoroutineHandle climb_{};
    int targetScore_ = 0;
    bool climbing_ = false;
};

}  // namespace hideseek
