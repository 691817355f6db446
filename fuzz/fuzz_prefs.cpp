// libFuzzer target: saved progress as the game reads it back. The input is the rows of a save's
// table, one per line, "<type> <key>=<value>" (a value that reads as an integer is stored as one,
// else as a real, "null" as NULL, anything else as text), written into a save file as they stand:
// types that do not match their values, numbers out of range, any key. The store opens that file,
// and the gameplay scene is built on it and played for a few seconds through the menus, so every
// saved value the game reads (levels, characters, throwables, pets used as indices, counters,
// slider values) comes from the input.
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include <spdlog/spdlog.h>

#include "content/ContentLibrary.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "frontend/GameplayUI.h"
#include "frontend/UIController.h"
#include "match/GameplaySceneBuilder.h"

namespace {

namespace fs = std::filesystem;
using namespace hideseek;

const content::ContentLibrary& Content() {
    static const content::ContentLibrary library =
        content::ContentLibrary::Load(content::ContentLibrary::DefaultRoot(), content::ContentLibrary::Spawns::unchecked);
    return library;
}

const fs::path& Folder() {
    static const fs::path folder = [] {
        const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        return base / ("hideseek_fuzz_prefs_" + std::to_string(::getpid()));
    }();
    return folder;
}

void Bind(sqlite3_stmt* s, int column, const std::string& text) {
    if (text == "null") {
        sqlite3_bind_null(s, column);
        return;
    }
    char* end = nullptr;
    errno = 0;
    const long long i = std::strtoll(text.c_str(), &end, 10);
    if (!text.empty() && end && *end == '\0' && errno == 0) {
        sqlite3_bind_int64(s, column, i);
        return;
    }
    const double d = std::strtod(text.c_str(), &end);
    if (!text.empty() && end && *end == '\0') {
        sqlite3_bind_double(s, column, d);
        return;
    }
    sqlite3_bind_text(s, column, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// Writes the rows into <folder>/prefs.sqlite; false when the file cannot be made.
bool WriteSave(std::string_view rows) {
    std::error_code ec;
    fs::remove_all(Folder(), ec);
    fs::create_directories(Folder(), ec);
    sqlite3* db = nullptr;
    if (sqlite3_open((Folder() / "prefs.sqlite").c_str(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    sqlite3_exec(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;"
                     "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?, ?, ?)", -1, &insert, nullptr);
    while (!rows.empty() && insert) {
        const std::size_t eol = rows.find('\n');
        const std::string_view line = rows.substr(0, eol);
        rows = eol == std::string_view::npos ? std::string_view() : rows.substr(eol + 1);
        const std::size_t space = line.find(' '), equals = line.find('=');
        if (space == std::string_view::npos || equals == std::string_view::npos || equals < space) continue;
        const std::string type(line.substr(0, space)), key(line.substr(space + 1, equals - space - 1)),
            value(line.substr(equals + 1));
        sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, type.data(), static_cast<int>(type.size()), SQLITE_TRANSIENT);
        Bind(insert, 3, value);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
    return true;
}

bool Press(const engine::Ref<engine::Button>& button) { return button && button->Invoke(); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    spdlog::set_level(spdlog::level::off);
    return Content().ok() ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view rows(reinterpret_cast<const char*>(data), size);
    if (!WriteSave(rows)) return 0;
    engine::PlayerPrefs::Install(engine::Prefs::Open(Folder()));
    engine::Time::Reset();
    engine::Random::InitState(1);
    {
        engine::Scene scene("gameplay");
        engine::Scene::SetCurrent(&scene);
        GameplayScene made = GameplaySceneBuilder::Build(scene, Content());
        constexpr float kFrame = 1.0f / 30.0f;
        for (int i = 0; i < 20; ++i) scene.Step(kFrame);
        // The role follows the input, so every role's set-up reads the saved values.
        if (made.ui) {
            const auto& role = size % 3 == 0 ? made.ui->BtnHide : size % 3 == 1 ? made.ui->BtnSeek : made.ui->BtnArrowPlay;
            Press(role);
        }
        for (int i = 0; i < 90; ++i) {
            if (made.hud && made.hud->waitingForTouch) made.hud->Touch();
            scene.Step(kFrame);
            engine::PlayerPrefs::Save();
        }
    }
    engine::Scene::SetCurrent(nullptr);
    engine::Time::SetTimeScale(1.0f);
    engine::PlayerPrefs::Install(engine::Prefs::OpenInMemory());
    return 0;
}
