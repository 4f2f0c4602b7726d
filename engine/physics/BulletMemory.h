#pragma once

#include <cstddef>

namespace engine::physics::detail {

// Where Bullet keeps its small objects (collision shapes, broadphase proxies, tree nodes, contact
// algorithms): side by side in blocks of their own, in the order they are made, rather than
// wherever the heap puts them among the scene's objects. A world of components makes its bodies
// one at a time between the objects and components that own them, and every step walks those
// proxies, nodes and shapes; strewn over the heap they cost that walk several percent.
//
// Installed for the whole process by the first physics world, before it makes anything; what
// Bullet allocated before that is handed back to the heap as usual. Freed blocks are kept for
// the next object of their size. Under AddressSanitizer it stays out, so Bullet's own use of the
// heap is still watched.
class BulletMemory {
public:
    static void install();
    static bool installed();

    // What Bullet's allocation hooks call (exposed for the tests).
    static void* allocate(std::size_t size);
    static void release(void* block);
};

} // namespace engine::physics::detail
