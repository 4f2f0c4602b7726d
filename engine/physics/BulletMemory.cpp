#include "engine/physics/BulletMemory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <vector>

namespace engine::physics::detail {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUnderAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kUnderAddressSanitizer = true;
#else
constexpr bool kUnderAddressSanitizer = false;
#endif
#else
constexpr bool kUnderAddressSanitizer = false;
#endif

constexpr std::size_t kGrain = 16;     // every block starts on a 16-byte boundary, as malloc's do
constexpr std::size_t kLargest = 1024; // bigger ones (Bullet's arrays) come from the heap
constexpr std::size_t kChunk = std::size_t(1) << 20;

// Each block carries its size in front of it, so a freed one goes back to its own size's list.
struct alignas(kGrain) Header {
    std::size_t size;
};
struct FreeBlock {
    FreeBlock* next;
};

struct Arena {
    std::mutex mutex;
    std::vector<char*> chunks; // by address
    char* top = nullptr;
    char* end = nullptr;
    std::array<FreeBlock*, kLargest / kGrain + 1> free{};

    bool owns(const char* p) const {
        const auto after = std::upper_bound(chunks.begin(), chunks.end(), p, std::less<>());
        return after != chunks.begin() && p < *(after - 1) + kChunk;
    }
};

// Never destroyed: Bullet objects in static storage may be freed after every destructor ran.
Arena* arena = nullptr;

void* hookAllocate(std::size_t size) { return BulletMemory::allocate(size); }
void hookRelease(void* block) { BulletMemory::release(block); }

} // namespace

void BulletMemory::install() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (kUnderAddressSanitizer) return;
        arena = new Arena;
        btAlignedAllocSetCustom(&hookAllocate, &hookRelease);
    });
}

bool BulletMemory::installed() { return arena != nullptr; }

void* BulletMemory::allocate(std::size_t size) {
    if (!arena || size > kLargest) return std::malloc(size);
    const std::size_t rounded = std::max<std::size_t>(kGrain, (size + kGrain - 1) / kGrain * kGrain);
    const std::lock_guard lock(arena->mutex);
    FreeBlock*& head = arena->free[rounded / kGrain];
    if (head) {
        FreeBlock* block = head;
        head = block->next;
        return block;
    }
    const std::size_t whole = sizeof(Header) + rounded;
    if (static_cast<std::size_t>(arena->end - arena->top) < whole) {
        auto* chunk = static_cast<char*>(std::malloc(kChunk));
        if (!chunk) return nullptr;
        arena->chunks.insert(std::upper_bound(arena->chunks.begin(), arena->chunks.end(), chunk, std::less<>()), chunk);
        arena->top = chunk;
        arena->end = chunk + kChunk;
    }
    auto* header = reinterpret_cast<Header*>(arena->top);
    header->size = rounded;
    arena->top += whole;
    return header + 1;
}

void BulletMemory::release(void* block) {
    if (!block) return;
    if (arena) {
        const std::lock_guard lock(arena->mutex);
        if (arena->owns(static_cast<const char*>(block))) {
            const std::size_t size = (static_cast<const Header*>(block) - 1)->size;
            auto* freed = static_cast<FreeBlock*>(block);
            freed->next = arena->free[size / kGrain];
            arena->free[size / kGrain] = freed;
            return;
        }
    }
    std::free(block); // a big block, or one made before the arena was installed
}

} // namespace engine::physics::detail
