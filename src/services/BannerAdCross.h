#pragma once
// The banner's close button: a rewarded advert (or a ticket) buys a time without adverts.
namespace hideseek {

class BannerAdCross {
public:
    // Asks for SkipAdForSomeTime with placement "SkipAdsForSomeTime" through the match driver.
    static void CrossAdFunctionality();
};

}  // namespace hideseek
