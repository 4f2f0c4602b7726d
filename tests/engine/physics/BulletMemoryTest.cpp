// Where Bullet's small objects live: blocks of every size stay apart and aligned, a freed block
// serves the next of its size, and blocks too big for it or made before it came go to the heap.
#include "engine/physics/BulletMemory.h"
#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

using engine::physics::detail::BulletMemory;

namespace {

TEST(BulletMemory, BlocksOfEverySizeStayApartAlignedAndAreReusedBySize) {
    engine::physics::PhysicsWorld world; // installs it (except under AddressSanitizer)
    const std::vector<std::size_t> sizes = {1, 15, 16, 17, 100, 700, 1023, 1024, 1025, 5000};
    std::vector<unsigned char*> blocks;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        auto* block = static_cast<unsigned char*>(BulletMemory::allocate(sizes[i]));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 16, 0u) << sizes[i];
        std::memset(block, static_cast<int>(i + 1), sizes[i]);
        blocks.push_back(block);
    }
    for (std::size_t i = 0; i < sizes.size(); ++i)
        for (std::size_t k = 0; k < sizes[i]; ++k) ASSERT_EQ(blocks[i][k], i + 1) << "block of " << sizes[i] << " overwritten";

    BulletMemory::release(blocks[4]);
    void* again = BulletMemory::allocate(100);
    if (BulletMemory::installed()) EXPECT_EQ(again, blocks[4]);
    blocks[4] = static_cast<unsigned char*>(again);
    for (unsigned char* block : blocks) BulletMemory::release(block);

    BulletMemory::release(std::malloc(64)); // one of the heap's, as Bullet's from before it came
    BulletMemory::release(nullptr);
}

} // namespace
