#pragma once
// Marks an object as one screen of the menus (main menu, shop, pause...). Panels switch by
// SetActive on their object; the drawer uses the title for the window it opens.
#include <string>

#include "engine/core/Component.h"

namespace engine {

class UIPanel : public Component {
public:
    std::string title;
};

}  // namespace engine
