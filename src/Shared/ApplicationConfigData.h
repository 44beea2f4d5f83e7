#pragma once
// The app and server settings of one server stack, from the configuration
// asset "AppConfig/Current/ConfigData" (a JSON object whose keys are the
// field names below). Fields the asset leaves out keep the defaults here.

#include <optional>
#include <string>

namespace Quorvel::Common {

struct ApplicationConfigData {
    std::string ProductName;
    std::string ApplicationIdentifier;
    std::string ServerHostUrl;
    std::string ApiVersion;
    std::string MinServerVersion;
    int SecondsRequestTimeout = 0;
    float SecondsBetweenPollRequests = 0;
    float MaxSecondsBetweenPollRequests = 0;
    bool FakeServer = false;
    float TimeToWaitForAdToLoad = 0;
    float TimeToShowAdError = 0;
    // The ad network's SDK key (a build setting, never written in code).
    std::string AdSdkKey;
    // How long the desktop's placeholder interstitial stays up, in seconds.
    float DesktopAdDisplaySeconds = 3;
    std::string UserPoolId;
    std::string AppClientId;
    std::string UrlScheme;
    // The identity provider's user-pool endpoint; "{region}" stands for the
    // pool's region (the pool id up to its first "_").
    std::string IdentityProviderUrl = "https://cognito-idp.{region}.amazonaws.com/";
    int RecoveryRetries = 10;
    int RecoveryRetryDelay = 400;       // ms
    int MaxRecoveryRetryDelay = 10000;  // ms
    int MaxRecoveryRetryJitter = 100;   // ms
    int DesiredFrameRate = 60;
    float TimeBetweenSlowUpdated = 0.2f;  // s
    std::string EngineAdsIOSGameId;
    std::string EngineAdsAndroidGameId;
    bool EngineAdsTestMode = false;

    // Reads the asset's JSON text; throws std::runtime_error with a clear
    // message when it is not a JSON object or a field has the wrong type.
    static ApplicationConfigData FromJsonText(const std::string& text);
};

}  // namespace Quorvel::Common
