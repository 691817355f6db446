#pragma once
// What the player and the program are told about the saved progress: the refusal when another
// running game holds the save folder, the warning when this run's progress is not being saved
// (a read-only save, a full disk), and at the end the changes that could not be written.
#include <string>

namespace engine {
class Prefs;
}

namespace hideseek::runner {

class SaveNotice {
public:
    // The one line a game prints when another running game holds its save folder (it names the
    // folder); empty otherwise.
    static std::string Refusal(const engine::Prefs& store);
    // Commits what is pending, then one line when changes could not be written to the file;
    // empty when everything is in it (or the store never meant to write: read-only, in memory).
    static std::string FinalCommit(engine::Prefs& store);

    // At the start and then every frame: a line to tell the player when progress is not being
    // saved, once per run for a read-only save and once for a store that cannot write; empty
    // otherwise.
    std::string Poll(const engine::Prefs& store);

private:
    bool toldReadOnly_ = false;
    bool toldFailing_ = false;
};

}  // namespace hideseek::runner
