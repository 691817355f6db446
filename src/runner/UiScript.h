#pragma once
// A scripted player for the menus (`hideseek --headless --ui-script FILE`), run on the main menu
// before the first match. One command a line:
//   press NAME [TIMES]   presses the active, interactable button whose object name or caption is
//                        NAME (TIMES times, one frame after each press); a NAME that ends in a
//                        number is first read whole ("press Chest 1")
//   wait SECONDS         advances game time
//   expect-panel NAME    checks the open panel by its Panel name ("DailyMission" while the
//                        missions panel stands over the menu)
//   touch                the first touch on the movement control, which starts a hider's
//                        countdown (fails when the match display is not waiting for one)
//   # ...                a comment; blank lines are skipped
// A line that cannot be carried out stops the script with kRunScriptFailed and names the line.
#include <filesystem>
#include <string>
#include <vector>

#include "runner/HeadlessRunner.h"

namespace engine {
class Button;
}

namespace hideseek {
struct GameplayScene;
}

namespace hideseek::runner {

class GameSession;

class UiScript {
public:
    struct Command {
        enum class Kind { Press, Wait, ExpectPanel, Touch };
        Kind kind = Kind::Press;
        int line = 0;      // 1-based line of the file
        std::string text;  // the line as written
        std::string name;  // button or panel
        int times = 1;
        float seconds = 0.0f;
    };

    // False with `error` set when the text has a line that is not a command.
    static bool Parse(const std::string& text, std::vector<Command>& out, std::string& error);
    // Runs the commands on the session's scene, `step` game seconds per frame. kRunOk, or
    // kRunScriptFailed with `error` naming the line.
    static int Run(GameSession& session, const std::vector<Command>& commands, float step, std::string& error);
    // Reads, parses and runs a file; kRunBadOptions when it cannot be read.
    static int RunFile(GameSession& session, const std::filesystem::path& file, float step, std::string& error);

    // The panel a player sees: the missions panel when it stands over the menu, else the front
    // end's current panel by its Panel name.
    static std::string OpenPanel(const GameplayScene& made);
    // The first active, interactable button of the current scene whose object name or caption is
    // `name`; null when there is none.
    static engine::Button* FindButton(const std::string& name);
};

}  // namespace hideseek::runner
