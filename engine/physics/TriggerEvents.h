#pragma once

#include "engine/data/AuthoredEvent.h"
#include "engine/scene/Behaviour.h"

#include <string>
#include <vector>

namespace engine {

class Collider;
template <class T>
class TypeBuilder;

// Passes its object's trigger moments on to authored events, so a scene can wire what a
// trigger volume does without code. With `tags` listed, only colliders whose object carries one
// of them (compared exactly) count. A disabled relay passes nothing on.
class TriggerEvents : public Behaviour {
public:
    static void describe(TypeBuilder<TriggerEvents>& t);

    std::vector<std::string> tags;
    AuthoredEvent onEnter;
    AuthoredEvent onStay; // every fixed step while a collider stays inside
    AuthoredEvent onExit;

    // How many moments were passed on, and the object of the last collider that caused one.
    int enterCount = 0;
    int stayCount = 0;
    int exitCount = 0;
    std::string lastOther;

    void onTriggerEnter(Collider& other) override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

private:
    bool accepts(const Collider& other);
};

} // namespace engine
