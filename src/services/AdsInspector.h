#pragma once
// The ad service's inspector, for a scene button.
namespace hideseek {

class AdsInspector {
public:
    // Logs "Ad Inspector opened successfully." or "Failed to open Ad Inspector: " + the error.
    static void OpenAdInspector();
};

}  // namespace hideseek
