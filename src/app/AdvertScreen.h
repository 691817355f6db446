#pragma once
// The window's face of the simulated ad network: a full-screen sample advert over the game while
// one shows, with its countdown, then a close button. A click on the advert counts as a click.
namespace hideseek {
class AdNetwork;
}

namespace hideseek::app {

class AdvertScreen {
public:
    // Call inside the ImGui frame, after the game's panels (it draws on top of them). Whether an
    // advert was drawn.
    static bool Draw(AdNetwork& network);
};

}  // namespace hideseek::app
