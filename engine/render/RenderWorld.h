#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/WorldSystem.h"

#include <cstdint>
#include <vector>

namespace engine {

class Atmosphere;
class Camera;
class Light;
class ParticleSystem;
class PostProcessVolume;
class Renderer;
class World;

// The world's drawable things: every enabled renderer, camera, light, particle system, post-processing volume and atmosphere whose
// scene object is active, kept up to date by their onEnable/onDisable so that the presenter never
// walks the hierarchy. Lists are unordered (removal swaps the last entry in).
class RenderWorld final : public WorldSystem {
public:
    // T keeps its place in the list in `renderListIndex()` (-1 when not listed).
    template <class T>
    class List {
    public:
        void add(T& item) {
            std::int32_t& index = item.renderListIndex();
            if (index >= 0) return;
            index = static_cast<std::int32_t>(items_.size());
            items_.push_back(Ref<T>(item));
        }
        void remove(T& item) {
            std::int32_t& index = item.renderListIndex();
            if (index < 0 || index >= static_cast<std::int32_t>(items_.size())) return;
            const std::size_t last = items_.size() - 1;
            if (static_cast<std::size_t>(index) != last) {
                items_[index] = items_[last];
                if (T* moved = items_[index].get()) moved->renderListIndex() = index;
            }
            items_.pop_back();
            index = -1;
        }
        // An entry is dead only when its object went away without leaving the list (a world
        // being torn down); users test each one.
        const std::vector<Ref<T>>& items() const { return items_; }
        std::size_t size() const { return items_.size(); }

    private:
        std::vector<Ref<T>> items_;
    };

    // The current world's lists (made on first use); nullptr when no world exists.
    static RenderWorld* current();
    // The current world's lists only if they exist (for destructors).
    static RenderWorld* existing();

    List<Renderer> renderers;
    List<Camera> cameras;
    List<Light> lights;
    List<ParticleSystem> particleSystems;
    List<PostProcessVolume> volumes;
    List<Atmosphere> atmospheres;
};

} // namespace engine
