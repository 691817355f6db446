#pragma once
// The throwables by throwable index ("CurrentThrowable", "Throwable" + index):
// content/throwables.json. Each entry carries the ThrowableInfo of its model and its look.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "content/ModelLook.h"
#include "content/Result.h"
#include "shared/Enums.h"

namespace hideseek::content {

struct ThrowableData {
    std::string name;
    // ThrowableInfo
    ThrowAbleTypes type = ThrowAbleTypes::Simple;
    std::string animationParameter;  // trigger the victim's animator fires
    int32_t particle = -1;           // pool slot of the impact effect; -1 for none
    float offset = 0.0f;             // height of the trap ring effect, metres
    float bossOffset = 0.0f;         // the same on a boss level
    std::vector<ThrowAblePowerUps> powerUps;
    // A gun is held at the fire point and plays its own particle system when fired.
    bool gun = false;
    // The match's rgb entry for this index: seeker marker and hit-effect colour.
    engine::Vector3 color{1.0f};
    BodyShape shape = BodyShape::round;
    float size = 0.3f;  // metres across
};

struct ThrowablesData {
    std::vector<ThrowableData> throwables;
};

Result<ThrowablesData> LoadThrowables(const std::filesystem::path& file);

}  // namespace hideseek::content
