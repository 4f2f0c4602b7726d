#pragma once

#include "engine/core/Object.h"

#include <string>

namespace engine {

// An authored object that holds values, shared by reference and never changed at run time.
// Described subtypes are loaded from assets/data/*.yaml ("type: FeelPreset").
class DataAsset : public Object {
public:
    const std::string& assetPath() const { return assetPath_; }
    void setAssetPath(std::string path) { assetPath_ = std::move(path); }

private:
    std::string assetPath_;
};

} // namespace engine
