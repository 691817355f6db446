/*
 * Turns roster entries into character models on demand and keeps each one for later requests.
 * Lookups by index or name first make sure a roster is present, then go through one private step
 * that builds the model if its slot is still empty. Slots line up with roster entries by position,
 * so replacing the roster discards them all.
 */
#include "characters/CharacterPool.h"

#include <spdlog/spdlog.h>

#include "characters/CharacterModelBuilder.h"
#include "content/ContentLibrary.h"
#include "engine/core/Scene.h"

namespace hideseek {

CharacterPool::CharacterPool(engine::Scene& scene) : scene_(scene) {}

void CharacterPool::SetRoster(content::RosterData roster) {
    roster_ = std::move(roster);
    rosterLoaded_ = true;
    // Destroyed before the list is cleared, because the list holds the pool's handles to them. The
    // container stays and takes the next templates.
    for (auto& t : templates_)
        if (t) scene_.Destroy(t.get());
    templates_.clear();
}

void CharacterPool::EnsureRoster() {
    if (rosterLoaded_) return;
    // Set before the load is tried, so an unreadable file is read and logged once, not on every
    // lookup.
    rosterLoaded_ = true;
    const auto file = content::ContentLibrary::DefaultRoot() / "characters.json";
    auto loaded = content::LoadRoster(file);
    if (!loaded.ok()) {
        spdlog::error("CharacterPool: roster {} unreadable ({} problems, first: {}); no character models",
                      file.string(), loaded.errors().size(), loaded.errors().front());
        return;
    }
    roster_ = std::move(loaded.value());
}

const content::RosterData& CharacterPool::Roster() {
    EnsureRoster();
    return roster_;
}

int CharacterPool::Count() { return static_cast<int>(Roster().characters.size()); }

engine::GameObject* CharacterPool::TemplateAt(int index) {
    if (!container_) {
        container_ = scene_.CreateGameObject("CharacterPool");
        container_->SetActive(false);  // templates never wake
    }
    if (templates_.size() < roster_.characters.size()) templates_.resize(roster_.characters.size());
    // No range check here: callers pass an index already inside the roster.
    auto& slot = templates_[static_cast<size_t>(index)];
    if (!slot)
        slot = CharacterModelBuilder::Build(scene_, roster_.characters[static_cast<size_t>(index)],
                                            &container_->transform());
    return slot.get();
}

engine::GameObject* CharacterPool::GetCharacter(int index) {
    EnsureRoster();
    const int count = static_cast<int>(roster_.characters.size());
    if (count == 0) {
        spdlog::error("CharacterPool: empty roster, no model for character {}", index);
        return nullptr;
    }
    // With 5 entries, both 7 and -1 end up as 0.
    if (index < 0 || index >= count) {
        spdlog::warn("CharacterPool: character {} outside the roster of {}, using character 0", index, count);
        index = 0;
    }
    return TemplateAt(index);
}

// The first entry wins when names repeat. Unlike the index lookup, a miss has no fallback entry.
engine::GameObject* CharacterPool::GetCharacter(std::string_view name) {
    EnsureRoster();
    for (size_t i = 0; i < roster_.characters.size(); ++i)
        if (roster_.characters[i].name == name) return TemplateAt(static_cast<int>(i));
    spdlog::warn("CharacterPool: no character model named '{}'", name);
    return nullptr;
}

}  // namespace hideseek
