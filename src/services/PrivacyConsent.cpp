/*
 * Stores the player's consent in the preference keys and reports each button press as an analytics
 * event.
 */
#include "services/PrivacyConsent.h"

#include <spdlog/spdlog.h>

#include "services/AnalyticsAdsManager.h"
#include "shared/PrefKeys.h"

namespace hideseek {

// A stored value other than 1 counts as unanswered.
bool PrivacyConsent::NeedsAnswer() { return keys::ConsentValue.Get() != 1; }

void PrivacyConsent::OnClickAgreeButton() {
    // The answer is stored before the event goes out, so code reached through Send already reads
    // it.
    keys::ConsentValue.Set(1);
    keys::ConsentUMPValue.Set(2);
    AnalyticsAdsManager::Send("GDPR:Clicked:OnClickAgreeButton");
}

void PrivacyConsent::OnClickPrivacyPolicyButton() {
    AnalyticsAdsManager::Send("GDPR:Clicked:OnClickPrivacyPolicyButton");
    spdlog::info("GT >> privacy policy: {}", kPrivacyPolicyUrl);
}

void PrivacyConsent::OnClickTermsConditionButton() {
    AnalyticsAdsManager::Send("GDPR:Clicked:OnClickTermsConditionButton");
    spdlog::info("GT >> terms and conditions: {}", kTermsUrl);
}

}  // namespace hideseek
