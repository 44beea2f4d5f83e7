// Media files for the client to play, as they are stored: GET /media/<name>
// answers the file of that name in the media folder (the data folder's
// "media"; it may be absent, then every name is unknown). Names are plain
// file names: letters, digits, ".", "_" and "-", not starting with ".".

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/localserver/ApiReply.h"
#include "tools/localserver/Routes.h"

namespace Quorvel::LocalServer {

namespace {

bool IsPlainName(const std::string& name) {
    if (name.empty() || name.size() > 128 || name.front() == '.') return false;
    for (unsigned char c : name) {
        if (!std::isalnum(c) && c != '.' && c != '_' && c != '-') return false;
    }
    return true;
}

std::string ContentType(const std::filesystem::path& file) {
    const std::string ext = file.extension().string();
    if (ext == ".mp4" || ext == ".m4v") return "video/mp4";
    if (ext == ".webm") return "video/webm";
    if (ext == ".png") return "image/png";
    return "application/octet-stream";
}

}  // namespace

void Routes::AddMediaRoutes(std::filesystem::path folder) {
    Add("GET", "/media/{id}", Access::Public,
        [this, folder = std::move(folder)](const httplib::Request& req, const auto&, httplib::Response& res) {
            const std::string name = req.path.substr(req.path.rfind('/') + 1);
            if (auto uploaded = IsPlainName(name) ? world.UploadedMedia(name) : std::nullopt) {
                res.status = 200;
                res.set_content(*uploaded, "image/jpeg");
                return;
            }
            const std::filesystem::path file = folder / name;
            std::error_code ec;
            if (!IsPlainName(name) || !std::filesystem::is_regular_file(file, ec)) {
                ApiReply::Failure(res, 404, ErrCode::Error, "No such media file.");
                return;
            }
            std::ifstream in(file, std::ios::binary);
            std::stringstream bytes;
            bytes << in.rdbuf();
            res.status = 200;
            res.set_content(bytes.str(), ContentType(file));
        });
}

}  // namespace Quorvel::LocalServer
