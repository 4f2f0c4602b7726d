#pragma once

namespace game {

// Whether the game runs inside the authoring environment (the --authoring switch), never on a
// device. The app sets it once at start-up; the platform services will answer it later.
class AuthoringEnvironment {
public:
    static bool isAuthoring() { return flag(); }
    static void setAuthoring(bool authoring) { flag() = authoring; }

private:
    static bool& flag() {
        static bool authoring = false;
        return authoring;
    }
};

} // namespace game
