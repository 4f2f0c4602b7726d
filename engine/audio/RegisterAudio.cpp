/*
 * Makes the audio components known to the type registry and audio clips loadable through the asset
 * database. The loader picks WAV or YAML by the file's extension and then records the clip's path
 * relative to the asset root.
 */
#include "engine/audio/RegisterAudio.h"

#include "engine/audio/AudioBus.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ResetRegistry.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/TypeRegistry.h"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {

std::shared_ptr<Object> loadAudioClip(const std::filesystem::path& file, const YamlNode& root, LoadContext& ctx) {
    std::string extension = file.extension().string();
    // The extension is lowered so that .WAV matches too. tolower takes an unsigned char because a
    // negative value is undefined for it.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::shared_ptr<AudioClip> clip;
    if (extension == ".wav") {
        std::string error;
        clip = AudioClip::fromWavFile(file, error);
        if (!clip) ctx.error(YamlMark{}, error);
    } else {
        clip = AudioClip::fromYaml(root, file.stem().string(), ctx);
    }
    if (clip && ctx.assets()) {
        std::error_code ec;
        const auto relative = std::filesystem::relative(file, ctx.assets()->root(), ec);
        // If no relative path can be formed, the clip keeps the file path as given.
        clip->setAssetPath(ec ? file.generic_string() : relative.generic_string());
    }
    return clip;
}

} // namespace

void registerAudioTypes(TypeRegistry& registry) {
    registry.add<AudioSource>();
    registry.add<AudioListener>();
    AssetDatabase::registerLoader(typeid(AudioClip), {"audio"}, loadAudioClip);
    // The global and bus volumes are class-wide state: a new world starts at full volume.
    static const bool resetAdded = [] {
        // The static's initialiser runs once per process, so registering the types again adds no
        // second reset.
        ResetRegistry::add([] {
            AudioListener::setVolume(1.0f);
            AudioMix::reset();
        });
        return true;
    }();
    (void)resetAdded;
}

} // namespace engine
