#include "frontend/FakeScoreManager.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "frontend/SFXController.h"
#include "frontend/UIController.h"
#include "frontend/UiBuild.h"
#include "shared/PrefKeys.h"

namespace hideseek {

FakeScoreManager* FakeScoreManager::instance = nullptr;

namespace {

constexpr int kScorePerLevel = 100;
const engine::Vector4 kPlayerRow{1.0f, 0.85f, 0.3f, 1.0f};
const engine::Vector4 kOtherRow{1.0f, 1.0f, 1.0f, 1.0f};

// The same generated rows on every device and every start: a fixed mix of the row's index,
// nothing drawn from the game's random generator (a seed replays a match exactly).
uint32_t Mix(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

FakeScoreManager::Row Generated(int index) {
    static constexpr std::array<const char*, 16> kFirst{"Mi", "Ka", "Zo", "Ri", "Lu", "Pe", "Ta", "No",
                                                         "Bi", "Sa", "Ve", "Do", "Ju", "Fe", "Ro", "Ya"};
    static constexpr std::array<const char*, 12> kSecond{"ko", "ra", "mi", "zo", "lo", "na",
                                                          "ki", "ta", "ru", "xi", "bo", "li"};
    const uint32_t h = Mix(static_cast<uint32_t>(index) * 2654435761u + 17u);
    std::string name = std::string(kFirst[h % kFirst.size()]) + kSecond[(h >> 8) % kSecond.size()];
    if ((h >> 16) % 3 == 0) name += kSecond[(h >> 20) % kSecond.size()];
    if ((h >> 24) % 4 == 0) name += std::to_string(10 + (h >> 4) % 90);
    // Spread so that a player passing levels climbs past a few rows at a time.
    const int score = 60 + index * index * 7 + static_cast<int>((h >> 12) % 50);
    return {name, score, false};
}

std::string Thousands(int value) {
    std::string digits = std::to_string(value);
    const bool negative = !digits.empty() && digits[0] == '-';
    std::string out;
    const size_t start = negative ? 1 : 0;
    for (size_t i = start; i < digits.size(); ++i) {
        if (i > start && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

}  // namespace

FakeScoreManager* FakeScoreManager::Build(engine::Scene& scene, UIController& ui, engine::GameObject* panel) {
    engine::GameObject* host = UiBuild::Child(scene, "Leaderboard", nullptr);
    auto* board = host->AddComponent<FakeScoreManager>();
    board->leaderboardPanel = panel;
    // The rank line the panel has, else one of its own; the rows follow it.
    board->rankText = ui.leaderboardRank ? ui.leaderboardRank.get() : UiBuild::Label(scene, "Rank", panel, "");
    engine::GameObject* rows = UiBuild::Child(scene, "Rows", panel);
    rows->transform().SetSiblingIndex(board->rankText->transform().GetSiblingIndex() + 1);
    for (int i = 0; i < kShown; ++i) {
        board->rowTexts.emplace_back(UiBuild::Label(scene, "Row " + std::to_string(i + 1), rows, ""));
        // Between the top three and the player's neighbours, when ranks are left out.
        if (i == 2) board->gapText = UiBuild::Label(scene, "Gap", rows, "...");
    }
    board->leaderboardSource = UiBuild::Child(scene, "LeaderboardSound", host);
    // The controller's leaderboard pop-up is this board: it climbs, then calls the controller back.
    engine::Ref<FakeScoreManager> self(board);
    ui.leaderboardPopup = [self](std::function<void()> done) {
        if (self) self->ShowLeaderboard(std::move(done));
        else if (done) done();
    };
    return board;
}

void FakeScoreManager::Awake() {
    if (!instance) instance = this;
}

void FakeScoreManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void FakeScoreManager::Update() {
    // Closed before the climb ended: the row lands where it was going, and the callback runs.
    if (climbing_ && leaderboardPanel && !leaderboardPanel->activeInHierarchy()) Finish();
}

std::string FakeScoreManager::PlayerName() {
    const std::string name = keys::Username.Get();
    return name.empty() ? "You" : name;
}

int FakeScoreManager::PlayerScore() {
    const long long levels = std::max(0, keys::CurrentLevel.Get());
    return static_cast<int>(std::min<long long>(levels * kScorePerLevel, std::numeric_limits<int>::max()));
}

std::vector<FakeScoreManager::Row> FakeScoreManager::LoadRows() const {
    // The count is saved progress: anything outside [0, kRows] only says which rows to trust.
    const int stored = std::clamp(keys::HighScoreCount.Get(), 0, kRows);
    std::vector<Row> rows;
    rows.reserve(kRows);
    for (int i = 0; i < kRows; ++i) {
        Row row = i == 0 ? Row{PlayerName(), 0, true} : Generated(i);
        if (i < stored) {
            const std::string name = keys::PlayerName.At(i).Get();
            if (i > 0 && !name.empty()) row.name = name;
            row.score = std::max(0, keys::PlayerScore.At(i).Get());
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

int FakeScoreManager::RankOf(const std::vector<Row>& rows, int score) {
    int rank = 1;
    for (const Row& r : rows)
        if (!r.player && r.score > score) ++rank;
    return rank;
}

void FakeScoreManager::ShowLeaderboard(std::function<void()> onComplete) {
    if (climbing_) Finish();
    rows_ = LoadRows();
    onComplete_ = std::move(onComplete);
    targetScore_ = PlayerScore();
    const int from = RankOf(rows_, rows_[0].score);
    const int to = RankOf(rows_, targetScore_);
    climbing_ = true;
    if (leaderboardSource) leaderboardSource->SetActive(true);
    Display(from, rows_[0].score);
    climb_ = StartCoroutine(Climb(from, to));
}

engine::Coroutine FakeScoreManager::Climb(int from, int to) {
    // Real time: the board climbs the same whatever the game's speed.
    for (int rank = from; rank > to; --rank) {
        co_await engine::WaitForSecondsRealtime{stepSeconds};
        if (leaderboardSource && leaderboardSource->activeSelf()) SFXController::Play(SoundClip::LeaderboardJump, 0.5f);
        Display(rank - 1, rank - 1 == to ? targetScore_ : rows_[0].score);
    }
    co_await engine::WaitForSecondsRealtime{stepSeconds};
    climb_ = {};
    Finish();
}

void FakeScoreManager::Finish() {
    if (!climbing_) return;
    climbing_ = false;
    if (climb_) StopCoroutine(climb_);
    climb_ = {};
    rows_[0].name = PlayerName();
    rows_[0].score = targetScore_;
    for (int i = 0; i < kRows; ++i) {
        keys::PlayerName.At(i).Set(rows_[static_cast<size_t>(i)].name);
        keys::PlayerScore.At(i).Set(rows_[static_cast<size_t>(i)].score);
    }
    keys::HighScoreCount.Set(kRows);
    Display(RankOf(rows_, targetScore_), targetScore_);
    std::function<void()> done = std::move(onComplete_);
    onComplete_ = nullptr;
    if (done) done();
}

void FakeScoreManager::Display(int playerRank, int playerScore) {
    shownRank = playerRank;
    // Everyone but the player, best first; the player goes in at its rank.
    std::vector<Row> order;
    for (const Row& r : rows_)
        if (!r.player) order.push_back(r);
    std::stable_sort(order.begin(), order.end(), [](const Row& a, const Row& b) { return a.score > b.score; });
    order.insert(order.begin() + std::clamp(playerRank - 1, 0, static_cast<int>(order.size())),
                 Row{PlayerName(), playerScore, true});
    // The top three, then the player's neighbourhood.
    std::vector<int> ranks;
    const int total = static_cast<int>(order.size());
    const int shown = std::min(kShown, total);
    const int around = shown - 3;
    int first = std::clamp(playerRank - around / 2, 4, std::max(4, total - around + 1));
    if (playerRank <= shown - 1) first = 4;
    for (int r = 1; r <= 3 && r <= total; ++r) ranks.push_back(r);
    for (int r = first; r < first + around && r <= total; ++r) ranks.push_back(r);
    for (size_t line = 0; line < rowTexts.size(); ++line) {
        engine::Text* text = rowTexts[line].get();
        if (!text) continue;
        if (line >= ranks.size()) {
            text->text.clear();
            continue;
        }
        const Row& row = order[static_cast<size_t>(ranks[line] - 1)];
        text->text = std::to_string(ranks[line]) + ". " + row.name + "   " + Thousands(row.score);
        text->color = row.player ? kPlayerRow : kOtherRow;
    }
    if (gapText) gapText->gameObject().SetActive(ranks.size() > 3 && ranks[3] > 4);
    if (rankText) rankText->text = "Your rank: " + std::to_string(playerRank) + " of " + std::to_string(total);
}

}  // namespace hideseek
