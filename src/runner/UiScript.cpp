/*
 * Parses a small line-based command script and plays it against a game session. RunFile reads the
 * whole file and Parse turns it into a command list, stopping at the first bad line, so RunFile
 * starts nothing unless every line is valid. Run then carries the commands out in order, stepping
 * the session as it goes. The first failure ends the script, fills the caller's error text and
 * comes back as a status.
 */
#include "runner/UiScript.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <spdlog/spdlog.h>

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "frontend/GameplayUI.h"
#include "frontend/UIController.h"
#include "progression/DailyMission.h"
#include "runner/GameSession.h"

namespace hideseek::runner {

namespace {

std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return {};
    const size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// Accepts one to six digits and nothing else, so atoi cannot overflow an int. "0" passes the digit
// check but still returns false, as a count must be above zero.
bool PositiveInt(const std::string& s, int& out) {
    if (s.empty() || s.size() > 6) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    out = std::atoi(s.c_str());
    return out > 0;
}

std::string Where(const UiScript::Command& c) { return "ui-script line " + std::to_string(c.line) + " (" + c.text + ")"; }

}  // namespace

bool UiScript::Parse(const std::string& text, std::vector<Command>& out, std::string& error) {
    std::istringstream in(text);
    std::string raw;
    // Blank and comment lines are counted too, so the number in an error matches the line of the
    // file.
    for (int number = 1; std::getline(in, raw); ++number) {
        const std::string line = Trim(raw);
        if (line.empty() || line[0] == '#') continue;
        Command c;
        c.line = number;
        c.text = line;
        const size_t space = line.find_first_of(" \t");
        // For a verb standing alone, space is npos: substr then takes the whole line and rest
        // stays empty, which the checks below test for.
        const std::string verb = line.substr(0, space);
        const std::string rest = space == std::string::npos ? std::string() : Trim(line.substr(space));
        const auto bad = [&](const std::string& why) {
            error = "ui-script line " + std::to_string(number) + " (" + line + "): " + why;
            return false;
        };
        if (verb == "press") {
            if (rest.empty()) return bad("press needs a button name");
            c.kind = Command::Kind::Press;
            c.name = rest;
        } else if (verb == "wait") {
            char* end = nullptr;
            errno = 0;
            const float seconds = std::strtof(rest.c_str(), &end);
            // The number must reach the end of the text, so "2s" is refused. Written as !(seconds
            // >= 0), the test refuses NaN as well as negative values.
            if (rest.empty() || errno != 0 || *end != '\0' || !(seconds >= 0.0f) || seconds > 3600.0f)
                return bad("wait needs a number of seconds from 0 to 3600");
            c.kind = Command::Kind::Wait;
            c.seconds = seconds;
        } else if (verb == "touch") {
            if (!rest.empty()) return bad("touch takes nothing after it");
            c.kind = Command::Kind::Touch;
        } else if (verb == "expect-panel") {
            if (rest.empty()) return bad("expect-panel needs a panel name");
            c.kind = Command::Kind::ExpectPanel;
            c.name = rest;
        } else {
            return bad("unknown command '" + verb + "' (press, wait, expect-panel, touch)");
        }
        out.push_back(std::move(c));
    }
    return true;
}

std::string UiScript::OpenPanel(const GameplayScene& made) {
    if (DailyMission::instance && DailyMission::instance->PanelOpen()) return "DailyMission";
    if (!made.ui) return "";
    return std::string(NameOf(made.ui->currentPanel));
}

engine::Button* UiScript::FindButton(const std::string& name) {
    engine::Scene* scene = engine::Scene::Current();
    if (!scene) return nullptr;
    for (engine::Button* b : scene->FindObjectsOfType<engine::Button>()) {
        if (!b->IsInteractable()) continue;
        // Both comparisons are exact, case included; a button without a label can match by its
        // object name alone.
        if (b->gameObject().name == name || (b->label && b->label->text == name)) return b;
    }
    return nullptr;
}

int UiScript::Run(GameSession& session, const std::vector<Command>& commands, float step, std::string& error) {
    for (const Command& c : commands) {
        switch (c.kind) {
        case Command::Kind::Press: {
            std::string name = c.name;
            int times = 1;
            // The whole text names the button unless no button has it and it ends in a count.
            if (!FindButton(name)) {
                // With no button called "Chest 3", the name becomes "Chest", pressed three times.
                // "Chest 0" keeps its whole text and fails below as a missing button.
                const size_t space = name.find_last_of(" \t");
                int n = 0;
                if (space != std::string::npos && PositiveInt(name.substr(space + 1), n)) {
                    name = Trim(name.substr(0, space));
                    times = n;
                }
            }
            for (int i = 0; i < times; ++i) {
                // Looked up again before each press, since the previous press and its step may
                // have changed the scene or disabled the button.
                engine::Button* button = FindButton(name);
                if (!button) {
                    error = Where(c) + ": no active, interactable button '" + name + "' on " + OpenPanel(session.made);
                    return kRunScriptFailed;
                }
                spdlog::info("ui-script: press {}", name);
                button->Invoke();
                session.Step(step);
            }
            break;
        }
        // The half step rounds to the nearest whole number of frames: with a step of 0.1, a wait
        // of 0.23 runs two steps and 0.28 runs three. A wait of 0 runs none. The step must be
        // above zero, or t would not advance.
        case Command::Kind::Wait:
            // Counted in double: a float stops growing when steps of 0.0001 s are added to it near
            // 2048 s, and `wait 3600` would then never end.
            for (double t = 0.0; t + step * 0.5 < c.seconds; t += step) session.Step(step);
            break;
        case Command::Kind::Touch:
            if (!session.made.hud || !session.made.hud->waitingForTouch) {
                error = Where(c) + ": the match is not waiting for a first touch on " + OpenPanel(session.made);
                return kRunScriptFailed;
            }
            session.made.hud->Touch();
            session.Step(step);
            break;
        case Command::Kind::ExpectPanel: {
            const std::string open = OpenPanel(session.made);
            if (open != c.name) {
                error = Where(c) + ": the open panel is " + open;
                return kRunScriptFailed;
            }
            break;
        }
        }
    }
    return kRunOk;
}

int UiScript::RunFile(GameSession& session, const std::filesystem::path& file, float step, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot read the ui-script " + file.string();
        // An unreadable file gives a different status from a bad line, so the caller can tell the
        // two apart.
        return kRunBadOptions;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::vector<Command> commands;
    if (!Parse(text.str(), commands, error)) return kRunScriptFailed;
    return Run(session, commands, step, error);
}

}  // namespace hideseek::runner
