#include "engine/video/VideoPlayer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <boost/json.hpp>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/io/Paths.h"
#include "engine/io/Resources.h"

namespace Engine {
namespace fs = std::filesystem;

namespace {

constexpr double kDefaultFrameRate = 30;

struct Plan {
    std::vector<fs::path> frames;
    double frameRate = kDefaultFrameRate;
    double duration = 0;
};

bool IsImage(const fs::path& p) {
    auto ext = p.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

std::vector<fs::path> PngsIn(const fs::path& dir) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(dir, ec)) {
        auto ext = e.path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        if (e.is_regular_file() && ext == ".png") out.push_back(e.path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Throws std::runtime_error with what is wrong.
Plan PlanFromJson(const fs::path& file, bool folderOwnList) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    boost::system::error_code ec;
    auto v = boost::json::parse(text.str(), ec);
    if (ec || !v.is_object()) throw std::runtime_error("the frame list is not a JSON object");
    auto& o = v.as_object();
    Plan plan;
    auto number = [&](const char* key, double fallback) {
        auto* n = o.if_contains(key);
        if (!n) return fallback;
        if (!n->is_number()) throw std::runtime_error(std::string("\"") + key + "\" must be a number");
        return n->to_number<double>();
    };
    plan.frameRate = number("frameRate", kDefaultFrameRate);
    plan.duration = number("duration", 0);
    if (!(plan.frameRate > 0) || plan.duration < 0) throw std::runtime_error("frameRate must be above 0");
    const fs::path base = file.parent_path();
    auto checked = [&](std::string_view rel) {
        if (!Paths::IsSafeRelative(rel)) {
            throw std::runtime_error("frame path \"" + std::string(rel) +
                                     "\" must stay inside the clip's folder");
        }
        return base / fs::path(std::string(rel));
    };
    auto* frames = o.if_contains("frames");
    if (!frames) {
        if (!folderOwnList) throw std::runtime_error("\"frames\" is missing");
        plan.frames = PngsIn(base);
    } else if (frames->is_string()) {
        plan.frames = PngsIn(checked(frames->as_string()));
    } else if (frames->is_array()) {
        for (auto& f : frames->as_array()) {
            if (!f.is_string()) throw std::runtime_error("\"frames\" must list texts");
            plan.frames.push_back(checked(f.as_string()));
        }
    } else {
        throw std::runtime_error("\"frames\" must be a folder or a list of images");
    }
    return plan;
}

Plan PlanFor(const fs::path& path) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        if (fs::exists(path / "video.json", ec)) return PlanFromJson(path / "video.json", true);
        Plan plan;
        plan.frames = PngsIn(path);
        return plan;
    }
    if (!fs::is_regular_file(path, ec)) throw std::runtime_error("there is no file " + path.string());
    if (path.extension() == ".json") return PlanFromJson(path, false);
    if (IsImage(path)) {
        Plan plan;
        plan.frames = {path};
        return plan;
    }
    throw std::runtime_error("no video decoder in this build for " + path.filename().string() +
                             ": use an image sequence or a still");
}

}  // namespace

VideoPlayer::VideoPlayer() = default;

VideoPlayer::~VideoPlayer() {
    Release();
}

void VideoPlayer::Awake() {
    if (playOnAwake) Play();
}

void VideoPlayer::Release() {
    for (auto* f : frames_) SDL_FreeSurface(f);
    frames_.clear();
    prepared_ = false;
}

void VideoPlayer::Fail(const std::string& message) {
    Log::WarningF("VideoPlayer on '{}': {}", Name(), message);
    preparing_ = false;
    playWhenPrepared_ = false;
    errorReceivedEvent_.Invoke(message);
}

void VideoPlayer::Prepare() {
    if (prepared_ || preparing_) return;
    preparing_ = true;
}

void VideoPlayer::Play() {
    if (prepared_) {
        playing_ = true;
        return;
    }
    playWhenPrepared_ = true;
    Prepare();
}

void VideoPlayer::Pause() {
    playing_ = false;
    playWhenPrepared_ = false;
}

void VideoPlayer::Stop() {
    Pause();
    time_ = 0;
}

void VideoPlayer::SetTime(double seconds) {
    time_ = std::clamp(seconds, 0.0, Length());
}

double VideoPlayer::Length() const {
    if (duration_ > 0) return duration_;
    return frames_.empty() ? 0 : static_cast<double>(frames_.size()) / frameRate_;
}

int VideoPlayer::FrameIndex() const {
    if (frames_.empty()) return -1;
    double length = Length();
    // A still with a duration, or a list played over a set time: frames
    // are spread evenly over the clip.
    double perFrame = length / static_cast<double>(frames_.size());
    auto i = static_cast<int>(std::floor(time_ / perFrame + 1e-9));
    return std::clamp(i, 0, static_cast<int>(frames_.size()) - 1);
}

int VideoPlayer::Width() const {
    return frames_.empty() ? 0 : frames_.front()->w;
}
int VideoPlayer::Height() const {
    return frames_.empty() ? 0 : frames_.front()->h;
}

const SDL_Surface* VideoPlayer::CurrentFrame() const {
    int i = FrameIndex();
    return i < 0 ? nullptr : frames_[static_cast<std::size_t>(i)];
}

void VideoPlayer::Load() {
    preparing_ = false;
    Release();
    fs::path path;
    if (!url.empty()) {
        std::string u = url;
        if (u.rfind("http://", 0) == 0 || u.rfind("https://", 0) == 0) {
            return Fail("remote video cannot be decoded in this build: " + u);
        }
        if (u.rfind("file://", 0) == 0) u = u.substr(7);
        path = u;
    } else if (!clip.empty()) {
        auto resolved = Resources::Resolve(clip);
        std::error_code ec;
        if (!resolved && Paths::IsSafeRelative(clip) && fs::is_directory(Paths::AssetsDir() / clip, ec)) {
            resolved = Paths::AssetsDir() / clip;
        }
        if (!resolved) return Fail("video clip '" + clip + "' was not found in the assets");
        path = *resolved;
    } else {
        return Fail("nothing to play: neither url nor clip is set");
    }
    Plan plan;
    try {
        plan = PlanFor(path);
    } catch (const std::exception& ex) {
        return Fail(ex.what());
    }
    if (plan.frames.empty()) return Fail("the clip has no frames: " + path.string());
    std::vector<SDL_Surface*> frames;
    for (auto& f : plan.frames) {
        SDL_Surface* raw = IMG_Load(f.string().c_str());
        SDL_Surface* rgba = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        if (raw) SDL_FreeSurface(raw);
        if (!rgba) {
            for (auto* s : frames) SDL_FreeSurface(s);
            return Fail("frame " + f.filename().string() + " could not be read: " + IMG_GetError());
        }
        frames.push_back(rgba);
    }
    frames_ = std::move(frames);
    frameRate_ = plan.frameRate;
    duration_ = plan.duration;
    time_ = 0;
    prepared_ = true;
    Ref<VideoPlayer> self(this);
    preparedEvent_.Invoke();
    if (self && playWhenPrepared_) {
        playWhenPrepared_ = false;
        playing_ = true;
    }
}

void VideoPlayer::Update() {
    if (preparing_) {
        Load();
        return;  // the first frame shows at time 0
    }
    if (!playing_ || frames_.empty()) return;
    time_ += Time::DeltaTime();
    double length = Length();
    if (time_ + 1e-9 < length) return;
    if (isLooping && length > 0) {
        Ref<VideoPlayer> self(this);
        while (time_ + 1e-9 >= length && self) {
            time_ = std::max(0.0, time_ - length);
            loopedEvent_.Invoke();
        }
        return;
    }
    time_ = length;
    playing_ = false;
    finishedEvent_.Invoke();
}

}  // namespace Engine
