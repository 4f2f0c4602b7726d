// A picture (textures/*.png, *.jpg): any bytes are read whole or refused with a reason, header only
// (as headless runs read) and decoded (as the window and the asset check read).
#include "fuzz/FuzzSupport.h"

#include "engine/render/Texture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (const bool decode : {false, true}) {
        std::string error;
        auto texture = engine::Texture::fromMemory(data, size, decode, error);
        if (!texture && error.empty()) __builtin_trap(); // refused without a reason
        if (texture && decode &&
            texture->pixels().size() != static_cast<std::size_t>(texture->width()) * static_cast<std::size_t>(texture->height()) * 4)
            __builtin_trap();
    }
    return 0;
}
