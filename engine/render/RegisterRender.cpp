/*
 * Makes the rendering side known to the rest of the engine in one call: component and record types
 * go into the registry passed in, while the asset loaders and the quality reset are registered
 * through their own functions.
 */
#include "engine/render/RegisterRender.h"

#include "engine/data/Reflection.h"
#include "engine/render/Atmosphere.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

void registerRenderTypes(TypeRegistry& registry) {
    registry.add<Renderer>();
    registry.add<MeshRenderer>();
    registry.add<SpriteRenderer>();
    registry.add<LineRenderer>();
    registry.add<Camera>();
    registry.add<Light>();
    registry.add<Atmosphere>();
    registry.add<ParticleSystem>();
    // A plain record and not a component, registered because PostProcessVolume describes a field
    // of this type.
    registry.add<DepthOfField>();
    registry.add<PostProcessVolume>();
    registerMaterialLoader();
    registerTextureLoader();
    registerModelLoader();
    QualitySettings::registerReset();
}

} // namespace engine
