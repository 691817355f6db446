#pragma once
// A one-line text entry (the player's name). Text is UTF-8 and characterLimit counts characters
// (code points), never bytes, so a limit never cuts a character in half.
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class InputField : public Selectable {
public:
    // Each gets its own copy of the text, so a listener may set the text again.
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;
    std::string placeholder;  // shown greyed while the text is empty

    const std::string& text() const { return text_; }
    // Cut to characterLimit; onValueChanged fires when the stored text changed.
    void SetText(std::string_view value);
    void SetTextWithoutNotify(std::string_view value);

    int characterLimit() const { return characterLimit_; }
    // 0 or less means no limit. A lower limit cuts the current text (and notifies).
    void SetCharacterLimit(int limit);

    // The player has finished editing (the field lost focus or Enter was pressed).
    void EndEdit();

    // Characters in a UTF-8 string; a malformed byte counts as one.
    static size_t CharacterCount(std::string_view utf8);
    // The longest prefix of at most maxCharacters characters.
    static std::string_view Truncate(std::string_view utf8, size_t maxCharacters);

private:
    void Set(std::string_view value, bool notify);

    std::string text_;
    int characterLimit_ = 0;
};

}  // namespace engine
