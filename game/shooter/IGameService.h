#pragma once

namespace game {

// The mark of everything the service registry holds.
class IGameService {
public:
    virtual ~IGameService() = default;
};

} // namespace game
