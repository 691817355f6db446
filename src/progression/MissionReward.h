#pragma once
// What collecting a daily mission pays: unit 0 coins, 1 tickets; other units name an unlockable
// thing and pay nothing here.
#include <string>

namespace hideseek {

struct MissionReward {
    int unit = 0;
    int reward = 0;
    std::string sprite;
};

}  // namespace hideseek
