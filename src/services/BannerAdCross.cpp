/*
 * Forwards the banner's close button to the current GameManagerFixed, or does nothing without one.
 */
#include "services/BannerAdCross.h"

#include "match/GameManagerFixed.h"

namespace hideseek {

void BannerAdCross::CrossAdFunctionality() {
    if (GameManagerFixed::instance) GameManagerFixed::instance->YesHideAds();
}

}  // namespace hideseek
