#pragma once
// The picture a cell wants and where its load stands. Shared by reference
// between a cell and every load it started: a load whose URL is no longer
// the status's URL is stale and drops its result.

#include <memory>
#include <string>

namespace Quorvel::Common::Views {

enum class FetchStatus {
    NullSprite = 0,  // the load ended without a picture
    InProgress = 1,
    Done = 2,  // a picture is shown and the cell holds one reference to it
};

class PictureURLStatus {
public:
    std::string Url;
    FetchStatus Status = FetchStatus::InProgress;

    PictureURLStatus() = default;
    explicit PictureURLStatus(std::string url) : Url(std::move(url)) {}

    PictureURLStatus Clone() const { return *this; }
    void SetUrl(std::string url) {
        Url = std::move(url);
        Status = FetchStatus::InProgress;
    }
};

}  // namespace Quorvel::Common::Views
