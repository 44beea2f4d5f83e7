#pragma once
// Small video files made on the spot with FFmpeg's own MPEG-4 encoder, so
// tests need no media in the tree:
//
//     TestClips::WriteMp4(dir / "clip.mp4", {.width = 64, .height = 48, .fps = 10,
//                                            .colors = {{255, 0, 0}, {0, 0, 255}}});
//
// Each frame is one solid colour; after encoding and decoding a colour comes
// back within a few steps of 255 (YUV 4:2:0 and the quantiser).

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace TestClips {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
};

struct ClipShape {
    int width = 64;   // even
    int height = 48;  // even
    int fps = 10;
    std::vector<Rgb> colors;  // one a frame
    int keyFrameEvery = 4;
};

// Throws std::runtime_error when FFmpeg refuses.
void WriteMp4(const std::filesystem::path& path, const ClipShape& shape);

}  // namespace TestClips
