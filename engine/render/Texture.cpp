#include "engine/render/Texture.h"

#include "engine/data/AssetDatabase.h"
#include "engine/log/Console.h"

#include <stb_image.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace engine {

namespace {

// Off until setDecodePixels() is called; changing it does not touch textures already made.
bool decodeFlag = false;

bool isPng(const std::uint8_t* d, std::size_t n) {
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    return n >= 8 && std::memcmp(d, signature, 8) == 0;
}
bool isJpeg(const std::uint8_t* d, std::size_t n) { return n >= 3 && d[0] == 0xff && d[1] == 0xd8 && d[2] == 0xff; }

// A PNG's chunks, walked by their lengths: each must fit in what is left of the file and the
// last must be IEND. The decoder trusts a chunk's length and reserves it before reading, so a
// small file that claims a 2 GB chunk is refused here rather than there.
bool pngChunksFit(const std::uint8_t* d, std::size_t n) {
    // Skips the 8-byte signature, which isPng() must have confirmed first: with n below 8 the
    // unsigned n - at would wrap around.
    std::size_t at = 8;
    // A chunk takes 12 bytes besides its data: 4 of length, 4 of type and 4 of checksum.
    while (n - at >= 12) {
        // The length is stored with its highest byte first: the bytes 0, 0, 1, 2 give 258.
        const std::size_t length = (std::size_t{d[at]} << 24) | (std::size_t{d[at + 1]} << 16) |
                                   (std::size_t{d[at + 2]} << 8) | std::size_t{d[at + 3]};
        // Comparing with what is left, rather than adding to at first, avoids overflow and keeps
        // at no greater than n.
        if (length > n - at - 12) return false;
        const bool end = std::memcmp(d + at + 4, "IEND", 4) == 0;
        at += 12 + length;
        // IEND must finish exactly at the end of the data. In a 45-byte file with a 13-byte first
        // chunk, at goes 8, 33, 45 and the result is true; one extra byte after IEND makes it
        // false.
        if (end) return at == n;
    }
    return false;
}

// Whether the file reaches its closing marker (a PNG's IEND chunk, a JPEG's end of image), so a cut
// file is caught without decoding it.
bool reachesItsEnd(const std::uint8_t* d, std::size_t n) {
    if (isPng(d, n)) return pngChunksFit(d, n);
    // Only the last 32 bytes are searched, so up to 30 bytes may follow the marker. For 1000 bytes
    // i runs from 968 to 998, and a file of 32 bytes or fewer is searched from its start.
    for (std::size_t i = n > 32 ? n - 32 : 0; i + 1 < n; ++i)
        if (d[i] == 0xff && d[i + 1] == 0xd9) return true;
    return false;
}

} // namespace

void Texture::setDecodePixels(bool decode) { decodeFlag = decode; }
bool Texture::decodePixels() { return decodeFlag; }

std::shared_ptr<Texture> Texture::fromMemory(const std::uint8_t* data, std::size_t size, bool decode, std::string& error) {
    if (size == 0) {
        error = "the picture file is empty";
        return nullptr;
    }
    // This limit also keeps size within an int, which the stb_image calls below take.
    if (size > maxFileBytes) {
        error = "the picture file is " + std::to_string(size / (1024 * 1024)) + " MB; at most 256 MB are read";
        return nullptr;
    }
    // Restricts input to these two formats, although stb_image itself reads others.
    if (!isPng(data, size) && !isJpeg(data, size)) {
        error = "not a PNG or JPEG picture";
        return nullptr;
    }
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(data, static_cast<int>(size), &w, &h, &channels)) {
        error = std::string("unreadable picture header (") + stbi_failure_reason() + ")";
        return nullptr;
    }
    // Checked from the header alone, before any pixel memory is reserved. The largest picture
    // allowed, 8192 x 8192, takes 268435456 bytes as RGBA.
    if (w <= 0 || h <= 0 || w > maxSide || h > maxSide) {
        error = "the picture is " + std::to_string(w) + " x " + std::to_string(h) + " pixels; at most " +
                std::to_string(maxSide) + " a side";
        return nullptr;
    }
    if (!reachesItsEnd(data, size)) {
        error = "the picture file is truncated (it stops before its end marker)";
        return nullptr;
    }
    auto texture = std::make_shared<Texture>();
    texture->width_ = w;
    texture->height_ = h;
    // stb_image counts 2 channels for grey with alpha and 4 for RGBA; 1 and 3 have no alpha.
    texture->hasAlpha_ = channels == 2 || channels == 4;
    // Without decoding, pixels_ stays empty while the size and alpha flag are already set.
    if (!decode) return texture;
    int dw = 0, dh = 0, dc = 0;
    // The final 4 asks for RGBA whatever the file holds, so the buffer has 4 bytes a pixel even
    // when dc reports 3.
    stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(size), &dw, &dh, &dc, 4);
    if (!pixels) {
        error = std::string("the picture is damaged (") + stbi_failure_reason() + ")";
        return nullptr;
    }
    texture->pixels_.assign(pixels, pixels + static_cast<std::size_t>(dw) * static_cast<std::size_t>(dh) * 4);
    // The decoder owns its buffer separately from the vector, so it is released once the pixels
    // are copied.
    stbi_image_free(pixels);
    return texture;
}

std::shared_ptr<Texture> Texture::fromFile(const std::filesystem::path& file, bool decode, std::string& error) {
    std::error_code ec;
    const std::uintmax_t bytes = std::filesystem::file_size(file, ec);
    if (ec) {
        error = "no picture file here";
        return nullptr;
    }
    // fromMemory() has the same limit, but checking here avoids reading an oversized file into
    // memory.
    if (bytes > maxFileBytes) {
        error = "the picture file is " + std::to_string(bytes / (1024 * 1024)) + " MB; at most 256 MB are read";
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that could not be opened leaves the stream failed without end-of-file, which is told
    // apart here from a file that is merely empty.
    if (!in.good() && !in.eof()) {
        error = "the picture file cannot be read";
        return nullptr;
    }
    auto texture = fromMemory(data.data(), data.size(), decode, error);
    if (texture) texture->setName(file.stem().string());
    return texture;
}

std::shared_ptr<const Texture> Texture::standIn() {
    // Built on the first call and then shared by every caller.
    static const std::shared_ptr<const Texture> checker = [] {
        auto t = std::make_shared<Texture>();
        t->setName("Missing picture");
        t->width_ = t->height_ = 8;
        t->standIn_ = true;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                // Squares are 2 pixels wide: at y = 0, x = 0 and 1 give an even sum and magenta, x
                // = 2 and 3 an odd one and black.
                const bool magenta = ((x / 2) + (y / 2)) % 2 == 0;
                t->pixels_.insert(t->pixels_.end(), {static_cast<std::uint8_t>(magenta ? 255 : 0), 0,
                                                     static_cast<std::uint8_t>(magenta ? 255 : 0), 255});
            }
        return t;
    }();
    return checker;
}

namespace {

// The asset path a picture name stands for: the first of textures/<name>.png, .jpg, .jpeg that exists
// (else the .png), or the name itself when it is a path under assets/.
std::string picturePath(const std::string& name, const AssetDatabase* db, bool& found) {
    std::vector<std::string> candidates;
    // A name with a slash is taken as it stands, extension included; "Ground" is tried as
    // textures/Ground.png, then .jpg, then .jpeg.
    if (name.find('/') != std::string::npos) candidates.push_back(name);
    else
        for (const char* ext : {".png", ".jpg", ".jpeg"}) candidates.push_back("textures/" + name + ext);
    found = false;
    if (db)
        for (const std::string& c : candidates)
            if (std::filesystem::is_regular_file(db->resolve(c))) {
                found = true;
                return c;
            }
    // There is at least one candidate, so front() is valid; a missing picture is thus reported
    // under a definite path.
    return candidates.front();
}

} // namespace

bool Texture::exists(const std::string& name) {
    bool found = false;
    picturePath(name, AssetDatabase::current(), found);
    return found;
}

std::shared_ptr<const Texture> Texture::find(const std::string& name, const std::string& user, std::string& problem) {
    AssetDatabase* db = AssetDatabase::current();
    bool found = false;
    // The found result is not consulted: a missing file goes on to the load, so that its failure
    // is reported like the others.
    const std::string chosen = picturePath(name, db, found);
    LoadContext ctx(chosen, db);
    std::shared_ptr<const Texture> picture;
    if (db) picture = db->load<Texture>(chosen, ctx);
    else ctx.error(YamlMark{}, "no asset folder to read the picture from");
    if (picture) return picture;
    // Uses the first recorded error, or a general message when the load failed without recording
    // one. The caller's problem string is left alone on success.
    problem = ctx.errors().empty() ? chosen + ": cannot be read" : ctx.errors().front().text();
    Console::error(user + ": " + problem + " (drawn with the missing-picture stand-in)");
    return standIn();
}

void registerTextureLoader() {
    AssetDatabase::registerLoader(
        typeid(Texture), {"textures"},
        [](const std::filesystem::path& file, const YamlNode&, LoadContext& ctx) -> std::shared_ptr<Object> {
            std::string error;
            auto texture = Texture::fromFile(file, Texture::decodePixels(), error);
            if (!texture) {
                ctx.error(YamlMark{}, error);
                return nullptr;
            }
            // Stored relative to the asset root with forward slashes on every platform, such as
            // textures/Ground.png.
            if (ctx.assets()) texture->setAssetPath(file.lexically_relative(ctx.assets()->root()).generic_string());
            return texture;
        });
}

} // namespace engine
