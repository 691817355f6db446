// What a player reads off a running match: the clock each arena starts with, the seeker's alert
// sign and the computer hiders' trail hints, over several matches on one scene.
#include "characters/PlayerInfo.h"
#include "characters/ai/NpcController.h"
#include "engine/audio/NullSoundPlayer.h"
#include "engine/audio/RecordingSoundPlayer.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "match/BossSpawnManager.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/WorldLabel.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsTestUtil.h"
#include "characters/MovementController.h"
#include "match/MatchFixture.h"
#include "match/VisualEffects.h"

namespace match_test {

class MatchSigns : public MatchScene {
protected:
    // Ends the match as a win unless it already ended, then takes the result screen's way on.
    void WinAndGoOn() {
        if (!gm->GameOverCheck) gm->StartCoroutine(gm->GameOver(0.5f, true));
        const auto result = [&] {
            const Panel p = made.ui->currentPanel;
            return p == Panel::Complete || p == Panel::ReviveScreen;
        };
        ASSERT_TRUE(RunUntil(result, 5.0f));
        if (made.ui->currentPanel == Panel::ReviveScreen) {
            ASSERT_TRUE(Press(made.ui->noThanks));
            ASSERT_TRUE(RunUntil([&] { return made.ui->currentPanel == Panel::Fail; }, 5.0f));
            ASSERT_TRUE(Press(made.ui->restartBtn));
        } else {
            ASSERT_TRUE(Press(made.ui->nextLevelBtn));
        }
        Run(1.0f);
        ASSERT_EQ(made.ui->currentPanel, Panel::MainMenu);
    }
};

// Each arena brings its own clock; the next level's replaces the last one's, and the clock's
// fill starts full.
TEST_F(MatchSigns, EveryLevelStartsWithTheClockOfItsArena) {
    BuildAtLevel(2);
    const auto& levels = Content().levels();
    ASSERT_GT(levels.size(), 4u);
    ASSERT_NE(levels[2].matchClock, levels[3].matchClock);
    EXPECT_FLOAT_EQ(gm->TimeLeft, levels[2].matchClock);
    EXPECT_FLOAT_EQ(gm->timerInitValue, levels[2].matchClock);
    StartAsHider();
    Run(2.0f);
    EXPECT_LT(gm->TimeLeft, levels[2].matchClock);
    gm->StartCoroutine(gm->GameOver(0.5f, true));
    WinAndGoOn();
    EXPECT_EQ(gm->currentLevel, 3);
    EXPECT_FLOAT_EQ(gm->TimeLeft, levels[3].matchClock);
    EXPECT_FLOAT_EQ(gm->timerInitValue, levels[3].matchClock);
}

TEST_F(MatchSigns, TheBonusAndBossArenasKeepTheirOwnClocks) {
    BuildAtLevel(7);  // the eighth level: bonus first
    EXPECT_FLOAT_EQ(gm->TimeLeft, Content().bonus().matchClock);
    keys::CurrentLevel.Set(5);  // the sixth level: the boss
    Build();
    Run(0.6f);
    ASSERT_TRUE(gm->bossMode);
    EXPECT_FLOAT_EQ(gm->TimeLeft, Content().boss().matchClock);
}

// The sign over the seeker shows exactly while it runs at its alert speed, in every match.
TEST_F(MatchSigns, TheAlertSignShowsExactlyWhileTheSeekerRunsFaster) {
    BuildAtLevel(1);
    NpcController* seeker = made.seeker;
    ASSERT_TRUE(seeker->Alert);
    for (int match = 0; match < 2; ++match) {
        StartAsHider();
        int alerted = 0;
        for (int f = 0; f < 60 * 20 && !gm->GameOverCheck; ++f) {
            scene->Step(kFrame);
            if (!seeker->gameObject().activeInHierarchy() || seeker->isBusted) continue;
            const bool fast = seeker->navMesh->speed == seeker->movingSpeed * NpcController::kAlertSpeedFactor;
            ASSERT_EQ(seeker->Alert->activeSelf(), fast) << "match " << match << " frame " << f;
            alerted += fast ? 1 : 0;
        }
        EXPECT_GT(alerted, 0) << "the seeker never came near a hider in match " << match;
        WinAndGoOn();
        EXPECT_FALSE(seeker->Alert->activeSelf());
    }
}

// A computer hider hints where it runs: its trail copy lights up now and then while it is free.
TEST_F(MatchSigns, AComputerHidersHintAppearsOnItsTrail) {
    BuildAtLevel(1);
    for (int match = 0; match < 2; ++match) {
        StartAsSeeker();
        std::vector<bool> hinted(made.hiders.size(), false);
        for (size_t i = 0; i < made.hiders.size(); ++i) {
            NpcController* h = made.hiders[i];
            ASSERT_TRUE(h->hintParticle) << h->gameObject().name;
            EXPECT_EQ(h->hintParticle->transform().parent(), &h->transform());
            EXPECT_EQ(h->hintParticle->name.rfind("Trail", 0), 0u);
        }
        for (int f = 0; f < 60 * 6; ++f) {
            scene->Step(kFrame);
            for (size_t i = 0; i < made.hiders.size(); ++i)
                if (made.hiders[i]->hintParticle->activeInHierarchy()) hinted[i] = true;
        }
        for (size_t i = 0; i < hinted.size(); ++i)
            EXPECT_TRUE(hinted[i] || made.hiders[i]->isBusted) << "hider " << i << " in match " << match;
        WinAndGoOn();
    }
}

}  // namespace match_test

namespace match_test {

// The spinning arrow ticks and rings each character it sweeps past, once per pass, and lets go of
// the ring when it leaves; at the end it bursts on the chosen character.
TEST_F(MatchSigns, TheArrowRingsEachCharacterItPassesOncePerPass) {
    auto* sound = &static_cast<engine::RecordingSoundPlayer&>(
        engine::SoundPlayer::Install(std::make_unique<engine::RecordingSoundPlayer>()));
    BuildAtLevel(1);
    std::vector<engine::GameObject*> signs;
    for (const auto& c : gm->auto_Players) {
        engine::Transform* radar = c->transform().Find("RadarContainer");
        ASSERT_NE(radar, nullptr) << c->gameObject().name;
        signs.push_back(&radar->GetChild(0)->gameObject());
    }
    ASSERT_TRUE(Press(made.ui->BtnArrowPlay));
    ASSERT_TRUE(RunUntil([&] { return made.arrow->spinning; }, 10.0f));
    const size_t ticksBefore = sound->PlaysOf(static_cast<int>(SoundClip::arrowSelect)).size();
    std::vector<int> passes(signs.size(), 0);
    std::vector<bool> was(signs.size(), false);
    while (made.arrow->spinning) {
        scene->Step(kFrame);
        for (size_t i = 0; i < signs.size(); ++i) {
            const bool on = signs[i]->activeSelf();
            if (on && !was[i]) ++passes[i];
            was[i] = on;
        }
    }
    int total = 0;
    for (size_t i = 0; i < passes.size(); ++i) {
        total += passes[i];
        if (!gm->auto_Players[i]->gameObject().activeInHierarchy()) continue;  // not shown on this level
        EXPECT_GE(passes[i], made.arrow->loopCycle - 1) << gm->auto_Players[i]->gameObject().name;
        EXPECT_LE(passes[i], made.arrow->loopCycle + 1) << gm->auto_Players[i]->gameObject().name;
    }
    const size_t ticks = sound->PlaysOf(static_cast<int>(SoundClip::arrowSelect)).size() - ticksBefore;
    EXPECT_EQ(ticks, static_cast<size_t>(total));
    ASSERT_TRUE(RunUntil([&] { return made.arrow->_scaleupEffect->activeSelf(); }, 5.0f));
    EXPECT_LT(glm::distance(made.arrow->_scaleupEffect->transform().position(),
                            made.arrow->endTarget->transform().position()),
              0.01f);
    engine::SoundPlayer::Install(std::make_unique<engine::NullSoundPlayer>());
}

}  // namespace match_test

namespace match_test {

// The boss offer shows the name and picture of the very boss the level then plays against.
TEST_F(MatchSigns, TheBossOfferNamesAndPicturesTheBossThatLoads) {
    for (int saved : {0, 2}) {
        SCOPED_TRACE(saved);
        keys::CurrentBoss.Set(saved);
        keys::BossLevelCheck.Set(0);
        keys::BossAlreadyPlay.Set(0);
        BuildAtLevel(5);
        ASSERT_EQ(made.ui->currentPanel, Panel::BossLevel);
        BossSpawnManager* spawner = BossSpawnManager::instance;
        ASSERT_NE(spawner, nullptr);
        const int k = spawner->currentBoss;
        const std::string& name = Content().bosses().bosses.at(static_cast<size_t>(k)).name;
        EXPECT_EQ(spawner->bossNameText->text, name);
        EXPECT_EQ(spawner->bossImage->sprite, "Characters/Bosses/" + name);
        EXPECT_TRUE(spawner->bossNameText->gameObject().activeInHierarchy());
        ASSERT_TRUE(Press(made.ui->bossPlay));
        ASSERT_TRUE(RunUntil([&] { return made.hud->waitingForTouch; }, 10.0f));
        made.hud->Touch();
        ASSERT_TRUE(RunUntil([&] { return gm->isGameStarted; }, 10.0f));
        ASSERT_TRUE(spawner->boss);
        EXPECT_EQ(spawner->boss->name, name);
        EXPECT_TRUE(spawner->boss->activeInHierarchy());
        for (const SpawnData& other : spawner->bossData)
            if (other.boss != spawner->boss) {
                EXPECT_FALSE(other.boss->activeSelf());
            }
    }
}

}  // namespace match_test

namespace match_test {

// The label over the player's hider body: the name the player reads above their own character.
std::string PlayerLabel(GameManagerFixed& gm) {
    if (gm.MainPlayers.empty() || !gm.MainPlayers[0]) return "<no body>";
    auto* mover = gm.MainPlayers[0]->GetComponent<MovementController>();
    auto* label = mover && mover->nameContainer ? mover->nameContainer->GetComponent<engine::WorldLabel>() : nullptr;
    return label ? label->text : "<no label>";
}

// The name typed on the main menu is saved when the edit ends, shown above the player at once, and
// greets the player again when the game is started anew on the same save folder.
TEST_F(MatchSigns, ThePlayersNameIsKeptFromTheMenuFieldAcrossRestarts) {
    engine::prefs_test::TempDir dir;
    engine::PlayerPrefs::Install(engine::Prefs::Open(dir.path()));
    BuildAtLevel(0);
    EXPECT_EQ(PlayerLabel(*gm), "You");  // nothing saved yet
    scene.reset();
    engine::Scene::SetCurrent(nullptr);
    keys::Username.Set("Ava");
    engine::PlayerPrefs::Save();
    engine::PlayerPrefs::Install(engine::Prefs::OpenInMemory());  // the file's store is closed
    engine::PlayerPrefs::Install(engine::Prefs::Open(dir.path()));

    BuildAtLevel(0);
    ASSERT_TRUE(gm->userName);
    EXPECT_EQ(gm->userName->text(), "Ava");
    EXPECT_EQ(PlayerLabel(*gm), "Ava");
    EXPECT_TRUE(gm->userName->gameObject().activeInHierarchy());
    gm->userName->SetText("Zed the Quick");
    EXPECT_EQ(keys::Username.Get(), "Ava");  // saved only when the edit ends
    EXPECT_EQ(PlayerLabel(*gm), "Ava");
    gm->userName->EndEdit();
    EXPECT_EQ(keys::Username.Get(), "Zed the Quick");
    EXPECT_EQ(PlayerLabel(*gm), "Zed the Quick");
    StartAsHider();
    EXPECT_EQ(PlayerLabel(*gm), "Zed the Quick");

    scene.reset();
    engine::Scene::SetCurrent(nullptr);
    engine::PlayerPrefs::Save();
    engine::PlayerPrefs::Install(engine::Prefs::OpenInMemory());
    engine::PlayerPrefs::Install(engine::Prefs::Open(dir.path()));
    BuildAtLevel(0);
    EXPECT_EQ(gm->userName->text(), "Zed the Quick");
    EXPECT_EQ(PlayerLabel(*gm), "Zed the Quick");
}

}  // namespace match_test

namespace match_test {

// Each match opens with the villain's voice from the model the seeker wears in that match, and a
// win throws confetti over the player.
TEST_F(MatchSigns, EachMatchOpensWithTheSeekersVoiceAndAWinEndsInConfetti) {
    auto* sound = &static_cast<engine::RecordingSoundPlayer&>(
        engine::SoundPlayer::Install(std::make_unique<engine::RecordingSoundPlayer>()));
    const auto voices = [&] { return sound->PlaysOf(static_cast<int>(SoundClip::seekerCatch)).size(); };
    BuildAtLevel(1);
    for (int match = 0; match < 3; ++match) {
        SCOPED_TRACE(match);
        const size_t before = voices();
        const bool hiding = match != 1;
        if (hiding) StartAsHider();
        else StartAsSeeker();
        EXPECT_EQ(voices(), before + 1);
        ASSERT_TRUE(gm->grendlaSeeker);
        const MovementController* villain =
            hiding ? static_cast<MovementController*>(made.seeker) : made.seekerBody->GetComponent<MovementController>();
        EXPECT_EQ(gm->grendlaSeeker->ParentCharacter(), villain);
        EXPECT_EQ(&gm->grendlaSeeker->gameObject(), villain->playerModel.get());

        gm->StartCoroutine(gm->GameOver(0.5f, true));
        ASSERT_TRUE(RunUntil([&] { return made.ui->currentPanel == Panel::Complete; }, 5.0f));
        ASSERT_TRUE(gm->confettiParticle);
        EXPECT_TRUE(gm->confettiParticle->activeSelf());
        const engine::Vector3 at = gm->confettiParticle->transform().position();
        const engine::Vector3 player = gm->mainPlayer->transform().position();
        EXPECT_LT(glm::distance(engine::Vector2(at.x, at.z), engine::Vector2(player.x, player.z)), 0.01f);
        ASSERT_TRUE(Press(made.ui->nextLevelBtn));
        Run(1.0f);
        EXPECT_FALSE(gm->confettiParticle->activeSelf());
    }
    engine::SoundPlayer::Install(std::make_unique<engine::NullSoundPlayer>());
}

}  // namespace match_test

namespace match_test {

// The seekers' markers wear the chosen throwable's colour and the floor markers its splash, in
// every scene built on the save; choosing the seeker turns its x-ray mask on as it is shown.
TEST_F(MatchSigns, MarkersTakeTheChosenThrowablesColoursAndTheSeekerItsMask) {
    for (int chosen : {0, 2}) {
        SCOPED_TRACE(chosen);
        keys::CurrentThrowable.Set(chosen);
        BuildAtLevel(1);
        ASSERT_GT(gm->rgb.size(), 2u);
        ASSERT_EQ(gm->diffuseHider.size(), gm->rgb.size());
        ASSERT_EQ(gm->seekerMarkers.size(), 3u);
        const engine::Vector4& colour = gm->rgb[static_cast<size_t>(chosen)];
        for (const auto& marker : gm->seekerMarkers) {
            ASSERT_TRUE(marker);
            EXPECT_EQ(engine::Vector3(marker->color), engine::Vector3(colour));
            EXPECT_LT(marker->color.a, 1.0f);  // the rings stay see-through
        }
        for (engine::MeshRenderer* floor :
             {gm->npcSeekerProjector.get(), gm->SeekerProjector.get(), gm->hiderProjector.get(),
              gm->npcBossSeekerProjector.get()}) {
            ASSERT_NE(floor, nullptr);
            EXPECT_EQ(floor->color, gm->diffuseHider[static_cast<size_t>(chosen)]->color);
        }
    }
    ASSERT_TRUE(gm->vsf && gm->vsf->drmEffect);
    EXPECT_FALSE(gm->vsf->drmEffect->activeSelf());
    ASSERT_TRUE(Press(made.ui->BtnSeek));
    ASSERT_TRUE(RunUntil([&] { return gm->vsf->drmEffect->activeSelf(); }, 2.0f));
    EXPECT_FALSE(gm->isGameStarted);  // on show, before the match starts
}

}  // namespace match_test

namespace match_test {

// The stick's indicator: hidden while paused and once a level is won, back on resume and at the
// next level's start, over two levels in a row.
TEST_F(MatchSigns, TheStickIndicatorHidesWhilePausedAndAfterAWin) {
    BuildAtLevel(1);
    ASSERT_TRUE(gm->indicator);
    for (int level = 0; level < 2; ++level) {
        SCOPED_TRACE(level);
        StartAsHider();
        EXPECT_TRUE(gm->indicator->activeInHierarchy());
        ASSERT_TRUE(Press(made.ui->pauseBtn));
        EXPECT_FALSE(gm->indicator->activeInHierarchy());
        ASSERT_TRUE(Press(made.ui->resumeBtn));
        EXPECT_TRUE(gm->indicator->activeInHierarchy());
        gm->StartCoroutine(gm->GameOver(0.5f, true));
        ASSERT_TRUE(RunUntil([&] { return made.ui->currentPanel == Panel::Complete; }, 5.0f));
        EXPECT_FALSE(gm->indicator->activeInHierarchy());
        ASSERT_TRUE(Press(made.ui->nextLevelBtn));
        Run(1.0f);
        ASSERT_EQ(made.ui->currentPanel, Panel::MainMenu);
        EXPECT_TRUE(gm->indicator->activeInHierarchy());
    }
}

}  // namespace match_test
