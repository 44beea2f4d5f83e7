/*
 * Turns a url or asset key into either a list of surfaces held in memory or a decoder read one
 * frame at a time, then runs a clock over it. Prepare only raises flags; Update does the loading
 * on a later frame through Load, which ends in Loaded or Fail, or hands over to Download to reach
 * one of them after the reply arrives. Once prepared, Update advances time_, and the frame queries
 * derive their answer from it or from the decoder's last shown frame. A non-null decoder_ selects
 * the video path throughout; otherwise frames_ is used.
 */
#include "engine/video/VideoPlayer.h"

#include <SDL.h>

#include <algorithm>
#include <boost/json.hpp>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/io/Paths.h"
#include "engine/io/Resources.h"
#include "engine/net/WebRequest.h"
#include "engine/render/ImageLibrary.h"
#include "engine/video/VideoDecoder.h"

namespace Engine {
namespace fs = std::filesystem;

namespace {

constexpr double kDefaultFrameRate = 30;

// What a frame-form clip resolves to before any image is read. A duration of 0 leaves the length
// to be worked out from the frame count and rate.
struct Plan {
    std::vector<fs::path> frames;
    double frameRate = kDefaultFrameRate;
    double duration = 0;
};

bool IsImage(const fs::path& p) {
    auto ext = p.extension().string();
    // The cast to unsigned char matters: std::tolower is undefined for negative char values, which
    // non-ASCII file names can produce.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The URL's scheme in lower case ("https"), empty for a plain path.
std::string SchemeOf(const std::string& url) {
    const auto colon = url.find(':');
    // A colon at index 0 or 1 is not taken as a scheme, so a drive path such as "C:/clips/a.mp4"
    // stays a plain path.
    if (colon == std::string::npos || colon < 2 || !std::isalpha(static_cast<unsigned char>(url[0])))
        return {};
    for (std::size_t i = 1; i < colon; ++i) {
        const auto c = static_cast<unsigned char>(url[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return {};
    }
    return Lower(url.substr(0, colon));
}

// A URL fit for the log: no user name or password, no query, no fragment.
std::string Redacted(const std::string& url) {
    std::string out = url.substr(0, url.find_first_of("?#"));
    const auto authority = out.find("://");
    if (authority != std::string::npos) {
        const auto start = authority + 3;
        const auto end = out.find('/', start);
        const auto at = out.rfind('@', end == std::string::npos ? out.size() : end);
        if (at != std::string::npos && at >= start) out.erase(start, at + 1 - start);
    }
    return out;
}

std::vector<fs::path> PngsIn(const fs::path& dir) {
    std::vector<fs::path> out;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception; Load then reports that the clip has no frames.
    for (auto& e : fs::directory_iterator(dir, ec)) {
        auto ext = e.path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        if (e.is_regular_file() && ext == ".png") out.push_back(e.path());
    }
    // Directory order is unspecified, so the sort sets the playing order. It compares text, not
    // numbers: "f10.png" comes before "f2.png" unless the names are zero-padded.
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
    // Length and FrameIndex divide by values derived from the rate, so zero must not get past
    // here.
    if (!(plan.frameRate > 0) || plan.duration < 0) throw std::runtime_error("frameRate must be above 0");
    const fs::path base = file.parent_path();
    // Both forms of "frames", the folder name and the single list entries, go through this check
    // before being joined to the JSON file's folder.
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
    Plan plan;
    plan.frames = {path};
    return plan;
}

// A file that is neither a frame list nor an image is a video file.
bool IsVideoFilePath(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec) && path.extension() != ".json" && !IsImage(path);
}

}  // namespace

// Constructor and destructor are defined here because the header only forward-declares
// VideoDecoder, and the unique_ptr member needs the complete type to destroy it.
VideoPlayer::VideoPlayer() = default;

VideoPlayer::~VideoPlayer() {
    Release();
}

void VideoPlayer::Awake() {
    if (playOnAwake) Play();
}

// Frees the surfaces, which are raw pointers owned by the player, and drops the decoder. Pointers
// got from CurrentFrame() dangle afterwards. It leaves time_, playing_ and playWhenPrepared_
// alone, so a Play() that is waiting for this load survives the Release at the start of Load.
void VideoPlayer::Release() {
    for (auto* f : frames_) SDL_FreeSurface(f);
    frames_.clear();
    decoder_.reset();
    if (videoFrame_) SDL_FreeSurface(videoFrame_);
    videoFrame_ = nullptr;
    hasNext_ = false;
    prepared_ = false;
    renotify_ = false;
}

void VideoPlayer::Fail(const std::string& message) {
    Log::WarningF("VideoPlayer on '{}': {}", Name(), message);
    preparing_ = false;
    downloading_ = false;
    playWhenPrepared_ = false;
    // Raised last, with the flags already cleared, so a handler may call Prepare() or Play() again
    // and have it accepted.
    errorReceivedEvent_.Invoke(message);
}

void VideoPlayer::Prepare() {
    // Repeated calls during a load or download collapse into the one already under way.
    if (preparing_) return;
    if (prepared_ && url == loadedUrl_ && clip == loadedClip_) {
        renotify_ = true;
        return;
    }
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
    // Cancels a start that is waiting for preparation; the load itself carries on and still raises
    // Prepared.
    playWhenPrepared_ = false;
}

void VideoPlayer::Stop() {
    Pause();
    time_ = 0;
    if (decoder_) ShowVideoAt(0, true);
}

void VideoPlayer::SetTime(double seconds) {
    time_ = std::clamp(seconds, 0.0, Length());
    if (decoder_) ShowVideoAt(time_, true);
}

double VideoPlayer::Length() const {
    if (duration_ > 0) return duration_;
    if (decoder_) {
        // Not stated by the file: known once the last frame is decoded.
        return hasNext_ ? std::numeric_limits<double>::infinity() : videoFrameAt_ + 1 / frameRate_;
    }
    return frames_.empty() ? 0 : static_cast<double>(frames_.size()) / frameRate_;
}

int VideoPlayer::FrameCount() const {
    return decoder_ ? decoder_->FrameCount() : static_cast<int>(frames_.size());
}

int VideoPlayer::FrameIndex() const {
    if (decoder_) return std::max(0, static_cast<int>(std::lround(videoFrameAt_ * frameRate_)));
    if (frames_.empty()) return -1;
    double length = Length();
    // A still with a duration, or a list played over a set time: frames
    // are spread evenly over the clip.
    double perFrame = length / static_cast<double>(frames_.size());
    // Three frames over 2.4 s last 0.8 s each, so time 1.6 gives index 2. The small addend keeps a
    // quotient just under a whole number from falling to the previous frame; at time 2.4 the
    // result 3 is clamped to 2.
    auto i = static_cast<int>(std::floor(time_ / perFrame + 1e-9));
    return std::clamp(i, 0, static_cast<int>(frames_.size()) - 1);
}

int VideoPlayer::Width() const {
    if (videoFrame_) return videoFrame_->w;
    return frames_.empty() ? 0 : frames_.front()->w;
}
int VideoPlayer::Height() const {
    if (videoFrame_) return videoFrame_->h;
    return frames_.empty() ? 0 : frames_.front()->h;
}

const SDL_Surface* VideoPlayer::CurrentFrame() const {
    if (decoder_) return prepared_ ? videoFrame_ : nullptr;
    int i = FrameIndex();
    return i < 0 ? nullptr : frames_[static_cast<std::size_t>(i)];
}

// Keeps one frame of lookahead: videoFrame_ holds the picture shown, while the decoder holds the
// one due at nextAt_. With frames every 0.04 s and a target of 0.1, it shows 0.04, then 0.08, and
// stops with 0.12 waiting. Without seek it can only move forward.
void VideoPlayer::ShowVideoAt(double seconds, bool seek) {
    auto take = [this] {
        // Must come before Decode, which replaces the decoder's only frame and overwrites nextAt_.
        decoder_->ConvertInto(videoFrame_);
        videoFrameAt_ = nextAt_;
        hasNext_ = decoder_->Decode(nextAt_);
    };
    if (seek) {
        decoder_->Seek(seconds);
        hasNext_ = decoder_->Decode(nextAt_);
        // The key frame at or before the time, or the first one after it.
        if (hasNext_) take();
    }
    while (hasNext_ && nextAt_ <= seconds + 1e-9) take();
}

// Expects Release to have run, since it overwrites videoFrame_ without freeing it. It shows the
// first frame and decodes the second as lookahead; on failure it throws with nothing left loaded.
void VideoPlayer::LoadVideo(std::unique_ptr<VideoDecoder> decoder) {
    SDL_Surface* frame =
        SDL_CreateRGBSurfaceWithFormat(0, decoder->Width(), decoder->Height(), 32, SDL_PIXELFORMAT_RGBA32);
    if (!frame) throw std::runtime_error(std::string("no memory for a frame: ") + SDL_GetError());
    decoder_ = std::move(decoder);
    videoFrame_ = frame;
    frameRate_ = decoder_->FrameRate();
    duration_ = decoder_->Duration();
    hasNext_ = decoder_->Decode(nextAt_);
    if (!hasNext_) {
        Release();
        throw std::runtime_error("the video has no frame that decodes");
    }
    decoder_->ConvertInto(videoFrame_);
    videoFrameAt_ = nextAt_;
    hasNext_ = decoder_->Decode(nextAt_);
}

void VideoPlayer::Loaded() {
    time_ = 0;
    preparing_ = false;
    prepared_ = true;
    Ref<VideoPlayer> self(this);
    preparedEvent_.Invoke();
    // Read after the event, so a handler that calls Pause() or Stop() prevents the waiting start.
    if (self && playWhenPrepared_) {
        playWhenPrepared_ = false;
        playing_ = true;
    }
}

// The address is taken by value because the coroutine outlives the caller's string.
Task<void> VideoPlayer::Download(std::string address) {
    Ref<VideoPlayer> self(this);
    auto request = WebRequest::Get(address);
    request.SetTimeoutSeconds(downloadTimeoutSeconds);
    TransferLimits limits = request.Limits();
    limits.maxReplyBytes = std::max<std::size_t>(1, maxDownloadBytes);  // 0 would be no limit
    request.SetLimits(limits);
    WebResponse reply = co_await request.SendAsync();
    // The player may have been destroyed during the wait, so no member may be touched before this
    // check.
    if (!self) co_return;
    downloading_ = false;
    if (!reply.IsSuccess()) {
        Fail("the video could not be downloaded from " + Redacted(address) + ": " + reply.error);
        co_return;
    }
    try {
        LoadVideo(VideoDecoder::FromMemory(std::move(reply.body)));
    } catch (const std::exception& ex) {
        Fail("the video from " + Redacted(address) + " could not be decoded: " + ex.what());
        co_return;
    }
    Loaded();
}

void VideoPlayer::Load() {
    Release();
    // Recorded at the start, so if url or clip changes during a download, the next Prepare() after
    // it sees a difference and loads again.
    loadedUrl_ = url;
    loadedClip_ = clip;
    fs::path path;
    if (!url.empty()) {
        std::string u = url;
        const std::string scheme = SchemeOf(u);
        if (scheme == "http" || scheme == "https") {
            // preparing_ stays true during the download; this flag stops Update from calling Load
            // again each frame.
            downloading_ = true;
            Spawn(Download(u), *this);
            return;
        }
        if (scheme == "file") {
            u = u.substr(7);
        } else if (!scheme.empty()) {
            return Fail("videos are not loaded from " + scheme + ": addresses: " + Redacted(u));
        }
        path = u;
    } else if (!clip.empty()) {
        auto resolved = Resources::Resolve(clip);
        std::error_code ec;
        // A clip key that resolves to no asset may still name a folder of frames under the assets
        // directory.
        if (!resolved && Paths::IsSafeRelative(clip) && fs::is_directory(Paths::AssetsDir() / clip, ec)) {
            resolved = Paths::AssetsDir() / clip;
        }
        if (!resolved) return Fail("video clip '" + clip + "' was not found in the assets");
        path = *resolved;
    } else {
        return Fail("nothing to play: neither url nor clip is set");
    }
    if (IsVideoFilePath(path)) {
        try {
            LoadVideo(VideoDecoder::FromFile(path));
        } catch (const std::exception& ex) {
            return Fail("the video " + path.filename().string() + " could not be decoded: " + ex.what());
        }
        return Loaded();
    }
    Plan plan;
    try {
        plan = PlanFor(path);
    } catch (const std::exception& ex) {
        return Fail(ex.what());
    }
    if (plan.frames.empty()) return Fail("the clip has no frames: " + path.string());
    if (const std::string& failure = Image::Load(); !failure.empty()) return Fail(failure);
    // Collected locally and handed to frames_ only when every image has loaded, so a failure
    // partway frees what was read and leaves no partial clip.
    std::vector<SDL_Surface*> frames;
    for (auto& f : plan.frames) {
        SDL_Surface* raw = Image::IMG_Load(f.string().c_str());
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
    Loaded();
}

void VideoPlayer::Update() {
    if (renotify_) {
        renotify_ = false;
        Ref<VideoPlayer> self(this);
        preparedEvent_.Invoke();
        if (!self) return;
    }
    if (preparing_) {
        if (!downloading_) Load();
        return;  // the first frame shows at time 0
    }
    if (!playing_ || !prepared_) return;
    time_ += Time::DeltaTime();
    if (decoder_) ShowVideoAt(time_, false);
    // Asked after ShowVideoAt, because decoding the last frame can turn an unstated length from
    // infinity into a number.
    double length = Length();
    if (time_ + 1e-9 < length) return;
    // A zero length would never bring time_ below it, and the wrap loop would not end.
    if (isLooping && length > 0) {
        Ref<VideoPlayer> self(this);
        while (time_ + 1e-9 >= length && self) {
            // Subtracting keeps the overshoot: with a length of 2, time 5 becomes 3, then 1,
            // raising Looped twice. The video seeks once, after the wraps.
            time_ = std::max(0.0, time_ - length);
            loopedEvent_.Invoke();
        }
        if (self && decoder_) ShowVideoAt(time_, true);
        return;
    }
    time_ = length;
    playing_ = false;
    finishedEvent_.Invoke();
}

}  // namespace Engine
