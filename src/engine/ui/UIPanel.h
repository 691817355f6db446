#pragma once
// Marks an object as one screen of the menus (main menu, shop, pause...). Panels switch by
// SetActive on their object; the drawer uses the title for the window it opens and the placement
// for where it stands: menus and pop-ups in the middle, the match's heads-up display as a bar
// along the top edge so the arena stays visible, and a game's front screen over the whole window
// without a frame, its widgets gathered at the corners and edges their UIRect anchors pin (those
// without one along the bottom edge), the arena in sight between them. A curtain (the splash)
// covers the whole window, and nothing under it is drawn while it shows; a modal panel (the
// privacy question) keeps the other screens of the canvases under it (all but the top bars) away
// until it is answered.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace engine {

class UIPanel : public Component {
public:
    enum class Placement : uint8_t { Center, TopBar, Screen, Curtain };

    std::string title;
    Placement placement = Placement::Center;
    bool passThrough = false;  // clicks and touches go to what lies under it (a toast)
    bool modal = false;        // the screens under it wait until it is closed
};

}  // namespace engine
