#pragma once

namespace engine {

class TypeRegistry;

// Registers the audio components and the loader of audio clips (assets/audio/*.yaml and *.wav).
void registerAudioTypes(TypeRegistry& registry);

} // namespace engine
