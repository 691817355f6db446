#pragma once
// Starts the attribution services at start-up: the revenue service (SolarSDKInit) now, whose
// reports every paid impression feeds.
namespace hideseek {

class SolarSDKInit;

class SDKInitializer {
public:
    explicit SDKInitializer(SolarSDKInit& solar) : solar_(solar) {}
    void Initialize();

private:
    SolarSDKInit& solar_;
};

}  // namespace hideseek
