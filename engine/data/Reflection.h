#pragma once

// Everything a described type needs: TypeBuilder, the field types, authored events, assets.
#include "engine/data/AuthoredEvent.h"
#include "engine/data/DataAsset.h"
#include "engine/data/FieldTypes.h"
#include "engine/data/LayerMask.h"
#include "engine/data/TypeBuilder.h"
#include "engine/data/TypeRegistry.h"
