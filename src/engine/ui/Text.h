/*
 * Holds a label's string, font size and alignment as plain data that callers write directly.
 */
#pragma once
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class Text : public Graphic {
public:
    std::string text;  // UTF-8
    int fontSize = 14;  // UI units
    TextAnchor alignment = TextAnchor::UpperLeft;
};

}  // namespace engine
