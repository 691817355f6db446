// libFuzzer target: the --ui-script reader on any text, and a script that reads as commands
// played on the menus of a fresh gameplay scene (kept short: a few commands, a few seconds of
// waiting, a few presses each, so one input stays a fraction of a second).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <spdlog/spdlog.h>

#include "content/ContentLibrary.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "runner/GameSession.h"
#include "runner/UiScript.h"

namespace {

using namespace hideseek;
using runner::UiScript;

const content::ContentLibrary& Content() {
    static const content::ContentLibrary library =
        content::ContentLibrary::Load(content::ContentLibrary::DefaultRoot(), content::ContentLibrary::Spawns::unchecked);
    return library;
}

bool Short(const std::vector<UiScript::Command>& commands) {
    if (commands.size() > 12) return false;
    float waited = 0.0f;
    for (const UiScript::Command& c : commands) {
        waited += c.seconds;
        // A press may end in a count ("press Chest 3").
        const std::size_t space = c.name.find_last_of(" \t");
        if (c.kind == UiScript::Command::Kind::Press && space != std::string::npos && c.name.size() - space > 3)
            return false;
    }
    return waited <= 5.0f;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    spdlog::set_level(spdlog::level::off);
    return Content().ok() ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<UiScript::Command> commands;
    std::string error;
    if (!UiScript::Parse(text, commands, error) || !Short(commands)) return 0;

    engine::PlayerPrefs::Install(engine::Prefs::OpenInMemory());
    engine::Time::Reset();
    engine::Random::InitState(1);
    {
        runner::GameSession session(Content(), ServicesOptions{});  // events kept in memory
        for (int i = 0; i < 10; ++i) session.Step(1.0f / 30.0f);
        (void)UiScript::Run(session, commands, 1.0f / 30.0f, error);
    }
    engine::Time::SetTimeScale(1.0f);
    return 0;
}
