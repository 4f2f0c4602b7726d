#pragma once

#include <array>
#include <string>
#include <string_view>

namespace engine {

// The project's quality levels, 0 (lowest) to 5 (highest). The presenter reads the level to
// choose how finely it draws (mesh detail, smoothing of edges). A new world starts at the
// default level.
class QualitySettings {
public:
    static constexpr int levelCount = 6;
    static constexpr int defaultLevel = 3;

    static int qualityLevel() { return level_; }
    // Levels outside 0..5 are clamped with a warning.
    static void setQualityLevel(int level, bool applyExpensiveChanges = true);
    static const std::array<std::string_view, levelCount>& names();
    static std::string_view levelName(int level);
    // Sets the level by its name ("Very Low" ... "Ultra"); false with an error for an unknown name.
    static bool setQualityLevelByName(std::string_view name);

    // Whether the sun (the first directional light) casts shadows: from "Medium" (2) up, unless
    // switched off (the frame benches compare both).
    static bool shadows() { return level_ >= 2 && shadowsAllowed_; }
    static void allowShadows(bool allowed) { shadowsAllowed_ = allowed; }

    // Called by registerRenderTypes: a new world starts at the default level.
    static void registerReset();

private:
    static inline int level_ = defaultLevel;
    static inline bool shadowsAllowed_ = true;
};

} // namespace engine
