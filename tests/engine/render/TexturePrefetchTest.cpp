/*
 * Loads the same files with and without a prefetch and expects the same outcome, whether that is a
 * picture or no texture. Helpers write test files into a temporary directory and flatten a texture
 * into a list of pixels for comparison. For each case the order matters: a plain load comes first
 * as the baseline, then Begin, then the load that uses up the prefetch. Pending is read around
 * that second load to show that the prefetch was taken.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/TestHost.h"
#include "engine/render/AssetLocator.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TexturePrefetch.h"

using namespace Engine;

namespace {

std::vector<std::uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector rather than an error, so the caller
    // checks for that.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    // Truncating matters when the same path is written twice: three bytes written over a longer
    // PNG must leave just those three.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> Bitmap() {
    SDL_Surface* green = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(green, nullptr, SDL_MapRGBA(green->format, 0, 255, 0, 255));
    std::vector<std::uint8_t> bitmap(4096);
    // The bitmap is saved into an oversized buffer and cut to the stream's position, which has to
    // be read before the stream is closed.
    SDL_RWops* out = SDL_RWFromMem(bitmap.data(), static_cast<int>(bitmap.size()));
    SDL_SaveBMP_RW(green, out, 0);
    bitmap.resize(static_cast<std::size_t>(SDL_RWtell(out)));
    SDL_RWclose(out);
    SDL_FreeSurface(green);
    return bitmap;
}

// Every pixel of a loaded texture, or none for no texture.
std::vector<Color32> Pixels(const std::shared_ptr<Texture>& t) {
    // A missing texture yields an empty list, so two failed loads compare as equal and the test
    // needs no separate branch for them.
    std::vector<Color32> out;
    if (!t) return out;
    for (int y = 0; y < t->Height(); ++y)
        for (int x = 0; x < t->Width(); ++x) out.push_back(t->GetPixel(x, y));
    return out;
}

}  // namespace

// A prefetched file loads as the same file loads without the prefetch: the
// same pixels, or no texture for what is no picture; the prefetch is taken
// once, and a later load reads the file again.
TEST(TexturePrefetch, ALoadTakesThePrefetchedFileAsItWouldHaveReadIt) {
    TestHost host;
    ASSERT_TRUE(Renderer::Init({.headless = true, .width = 16, .height = 16}));
    const auto png = ReadAll(AssetLocator::Resolve("Testing/TestSprite.png"));
    ASSERT_FALSE(png.empty());
    // The process id keeps test processes that run at the same time out of one another's files.
    const auto dir = std::filesystem::temp_directory_path() / ("prefetch-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    struct Case {
        const char* what;
        bool exists;
        std::vector<std::uint8_t> bytes;
        bool loads;
    };
    const std::vector<Case> cases{
        {"a PNG", true, png, true},
        {"a bitmap (decoded by the loader)", true, Bitmap(), true},
        {"a PNG cut short", true, {png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2)}, false},
        {"bytes that are no picture", true, {1, 2, 3}, false},
        {"an empty file", true, {}, false},
        {"no file", false, {}, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        // A new name for each case, so nothing left under an earlier path can affect it.
        const auto path = dir / ("case" + std::to_string(n++));
        if (c.exists) WriteAll(path, c.bytes);
        // Loaded before any prefetch of this path has begun, so it shows what reading the file
        // directly gives.
        const auto direct = Texture::Load(path.string());
        // Started twice on purpose: the second call has to find the first and leave one pending
        // fetch.
        TexturePrefetch::Begin(path.string());
        TexturePrefetch::Begin(path.string());
        EXPECT_EQ(TexturePrefetch::Pending(), 1) << c.what << ": a path is fetched once";
        const auto fetched = Texture::Load(path.string());
        // Holds for the files that give no texture as well: a prefetch that comes to nothing is
        // still used up by the load.
        EXPECT_EQ(TexturePrefetch::Pending(), 0) << c.what;
        EXPECT_EQ(static_cast<bool>(fetched), c.loads) << c.what;
        EXPECT_EQ(Pixels(fetched), Pixels(direct)) << c.what;
        if (fetched) {
            EXPECT_EQ(fetched->Width(), direct->Width()) << c.what;
            EXPECT_NE(fetched->Native(), nullptr) << c.what << ": it draws";
        }
    }
    // Taken once: the file changed since is read anew.
    const auto path = dir / "changed";
    WriteAll(path, png);
    TexturePrefetch::Begin(path.string());
    ASSERT_TRUE(Texture::Load(path.string()));
    // The prefetched bytes were a valid PNG. If the last load still used them it would succeed, so
    // its failure shows that it read the new content.
    WriteAll(path, {1, 2, 3});
    EXPECT_FALSE(Texture::Load(path.string()));
    std::filesystem::remove_all(dir);
    Renderer::Shutdown();
}
