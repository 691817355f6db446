/*
 * Opens the ad service's inspector and logs the outcome; the preset error text is logged when
 * there is no ads manager.
 */
#include "services/AdsInspector.h"

#include <string>

#include <spdlog/spdlog.h>

#include "services/AdsManager.h"

namespace hideseek {

void AdsInspector::OpenAdInspector() {
    std::string error = "no advertising service";
    if (AdsManager::instance && AdsManager::instance->network().OpenInspector(error))
        spdlog::info("Ad Inspector opened successfully.");
    else
        spdlog::warn("Failed to open Ad Inspector: {}", error);
}

}  // namespace hideseek
