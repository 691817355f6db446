#pragma once
// The privacy-consent answer: the buttons of the consent panel, the saved answer keys
// ("consentValue" 1 once agreed; "consentUMPValue" 2, the consent service's "granted") that the
// analytics start-up reads, and the panel's "GDPR:" events.
#include <string>

namespace hideseek {

class PrivacyConsent {
public:
    // True while the player has not answered (the panel shows).
    static bool NeedsAnswer();
    static void OnClickAgreeButton();
    static void OnClickPrivacyPolicyButton();
    static void OnClickTermsConditionButton();

    static constexpr const char* kPrivacyPolicyUrl = "https://brantoly.example.invalid/privacy";
    static constexpr const char* kTermsUrl = "https://brantoly.example.invalid/terms";
};

}  // namespace hideseek
