#pragma once
// ServerAssetScreen: downloads a text document (the game rules, for one) and
// shows it under a title. The state names the title and the document's URL;
// each new state retitles the screen and downloads again.
//
// The document is shown as plain text: markup in it is escaped, never read.
// Only the download of the latest state can fill the label (a new state
// cancels the one before), the download is cancelled when the screen goes,
// and a download that has not finished after DownloadTimeLimitSeconds is
// cancelled too. A failed download leaves the label as it was and logs one
// warning. RegisterTemplate adds its layout under TEMPLATE_KEY.

#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/ui/Text.h"
#include "src/Shared/Networking/Requests/GetTextRequest.h"
#include "src/Shared/Utils/Logger.h"
#include "src/Shared/Views/ScreenView.h"

namespace Quorvel::Common::Views {

struct ServerAssetScreenConfig {
    std::string Title;
    // Absolute URL of the text document.
    std::string Url;
};

class ServerAssetScreen : public ScreenView<ServerAssetScreenConfig> {
public:
    using Config = ServerAssetScreenConfig;
    static constexpr const char* TEMPLATE_KEY = "ServerAssetScreen";
    static constexpr double DOWNLOAD_TIME_LIMIT_SECONDS = 30;

    double DownloadTimeLimitSeconds = DOWNLOAD_TIME_LIMIT_SECONDS;
    Engine::Ref<Engine::Text> TextField;

    void SetState(Config newState) override;
    // Downloads the state's document into TextField.
    Engine::Task<void> SetAsset();

    static void RegisterTemplate();

protected:
    void OnTeardown() override;

private:
    struct Download;
    static Engine::Task<void> CancelWhenLate(std::shared_ptr<Download> download, double seconds);
    void CancelDownload();

    std::shared_ptr<Download> download;
    Utils::Logger logger = Utils::Logger::GetLogger<ServerAssetScreen>();
};

}  // namespace Quorvel::Common::Views
