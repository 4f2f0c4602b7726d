#pragma once

#include "engine/core/Object.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A picture from assets/textures/ (PNG or JPEG, read with stb_image): its size and, where pixels
// are wanted (the window, --check-assets), its pixels as 8-bit RGBA rows from the top. Headless runs
// read only the file's header: the name, size and kind are known, nothing is decoded.
//
// A file that is missing, not a PNG or JPEG, truncated or too large (over `maxSide` pixels a side or
// `maxFileBytes`) is refused with a message naming what is wrong; whoever asked for it draws the
// stand-in, a magenta and black checkerboard that shows plainly on screen.
class Texture final : public Object {
public:
    static constexpr int maxSide = 8192;
    static constexpr std::uintmax_t maxFileBytes = 256u * 1024u * 1024u;

    int width() const { return width_; }
    int height() const { return height_; }
    // Whether the file's pixels carry transparency (PNG with alpha, or grey + alpha).
    bool hasAlpha() const { return hasAlpha_; }
    // width x height x 4 bytes, or empty when the pixels were not decoded.
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    bool isStandIn() const { return standIn_; }
    // assets/ path the picture was read from ("textures/Ground.png"); empty for stand-ins.
    const std::string& assetPath() const { return assetPath_; }
    void setAssetPath(std::string path) { assetPath_ = std::move(path); }

    // Reads a picture from bytes, decoding the pixels when `decode`; nullptr with `error` set
    // (without the file's name) when it cannot be used.
    static std::shared_ptr<Texture> fromMemory(const std::uint8_t* data, std::size_t size, bool decode, std::string& error);
    static std::shared_ptr<Texture> fromFile(const std::filesystem::path& file, bool decode, std::string& error);
    // The picture called `name` in the current asset folder: textures/<name>.png (or .jpg, .jpeg), or
    // a path under assets/. When it cannot be read: the stand-in, with `problem` set to "file: message"
    // (and logged, naming `user`).
    static std::shared_ptr<const Texture> find(const std::string& name, const std::string& user, std::string& problem);
    // Whether a picture file of that name is in the current asset folder.
    static bool exists(const std::string& name);
    // The stand-in drawn for a picture that could not be read.
    static std::shared_ptr<const Texture> standIn();

    // Whether loaded pictures decode their pixels (the window and the asset check turn it on;
    // headless runs leave it off).
    static void setDecodePixels(bool decode);
    static bool decodePixels();

private:
    int width_ = 0;
    int height_ = 0;
    bool hasAlpha_ = false;
    bool standIn_ = false;
    std::vector<std::uint8_t> pixels_;
    std::string assetPath_;
};

// Registers the loader of assets/textures/*.png and *.jpg with the asset database.
void registerTextureLoader();

} // namespace engine
