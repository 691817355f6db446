/*
 * Keeps a string cut to a character limit. Both setters and a limit change pass through Set, which
 * cuts, compares, stores and then notifies.
 */
#include "engine/ui/InputField.h"

namespace engine {

namespace {
// UTF-8 bytes after a character's first have the form 10xxxxxx; skipping them counts characters.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u; }
}  // namespace

size_t InputField::CharacterCount(std::string_view utf8) {
    size_t n = 0;
    for (char c : utf8) n += IsContinuationByte(c) ? 0 : 1;
    return n;
}

std::string_view InputField::Truncate(std::string_view utf8, size_t maxCharacters) {
    size_t seen = 0;
    for (size_t i = 0; i < utf8.size(); ++i) {
        if (IsContinuationByte(utf8[i])) continue;
        // Tested at a character's first byte, so the cut falls between characters: "añb" with
        // limit 2 gives the 3 bytes of "añ".
        if (seen == maxCharacters) return utf8.substr(0, i);
        ++seen;
    }
    return utf8;
}

void InputField::Set(std::string_view value, bool notify) {
    if (characterLimit_ > 0) value = Truncate(value, static_cast<size_t>(characterLimit_));
    // Compared after the cut, so characters past the limit raise no event.
    if (value == text_) return;
    text_.assign(value);
    if (!notify) return;
    const std::string snapshot = text_;
    onValueChanged.Invoke(snapshot);
}

void InputField::SetText(std::string_view value) { Set(value, true); }
void InputField::SetTextWithoutNotify(std::string_view value) { Set(value, false); }

void InputField::SetCharacterLimit(int limit) {
    characterLimit_ = limit > 0 ? limit : 0;
    // Copied first: Set compares against and then overwrites text_.
    const std::string current = text_;
    Set(current, true);
}

void InputField::EndEdit() {
    const std::string snapshot = text_;
    onEndEdit.Invoke(snapshot);
}

}  // namespace engine
