/*
 * Turns the save store's state into single lines of text for the player: a refusal when the store
 * is busy, warnings during play, and a count of lost changes at the end. An empty string means
 * there is nothing to say.
 */
#include "runner/SaveNotice.h"

#include "engine/prefs/Prefs.h"

namespace hideseek::runner {

std::string SaveNotice::Refusal(const engine::Prefs& store) {
    if (store.State() != engine::SaveState::Busy) return {};
    return store.StateReason() + "; close that game first, or choose another folder with --save-dir";
}

std::string SaveNotice::FinalCommit(engine::Prefs& store) {
    // The commit must come first: the state and the unsaved count are read as it leaves them.
    store.Commit();
    if (store.State() != engine::SaveState::Failing) return {};
    const size_t unsaved = store.Unsaved();
    if (unsaved == 0) return {};
    return std::to_string(unsaved) + (unsaved == 1 ? " change" : " changes") +
           " to the saved progress could not be written (" + store.StateReason() + ")";
}

// Each flag is set as its line is returned, so polling every frame does not repeat it.
std::string SaveNotice::Poll(const engine::Prefs& store) {
    switch (store.State()) {
        case engine::SaveState::ReadOnly:
            if (toldReadOnly_) return {};
            toldReadOnly_ = true;
            return store.StateReason() + ": playing on the saved progress, which will not be saved";
        case engine::SaveState::Failing:
            if (toldFailing_) return {};
            toldFailing_ = true;
            return "progress is not being saved (" + store.StateReason() + ")";
        default:
            return {};
    }
}

}  // namespace hideseek::runner
