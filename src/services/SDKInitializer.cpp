/*
 * Logs the start of the attribution services and initializes the SolarSDKInit it was given.
 */
#include "services/SDKInitializer.h"

#include <spdlog/spdlog.h>

#include "services/SolarSDKInit.h"

namespace hideseek {

void SDKInitializer::Initialize() {
    spdlog::info("GT >> attribution services starting");
    solar_.Init();
}

}  // namespace hideseek
