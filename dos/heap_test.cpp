#include "dos/heap.h"

#include <gtest/gtest.h>

#include <utility>

namespace dos {
namespace {

TEST(HeapBudget, RefusesBlocksBeyondItsSize) {
  HeapBudget heap;
  EXPECT_EQ(heap.available(), 73728u);
  std::optional<HeapBudget::Block> copy_buffer = heap.take(32768);
  ASSERT_TRUE(copy_buffer);
  EXPECT_EQ(copy_buffer->size(), 32768u);
  EXPECT_EQ(copy_buffer->bytes().size(), 32768u);
  std::optional<HeapBudget::Block> second = heap.take(32768);
  ASSERT_TRUE(second);
  EXPECT_FALSE(heap.take(16384));  // 8192 bytes are left
  EXPECT_TRUE(heap.take(8192));    // and given back at once, as the block is dropped
  EXPECT_EQ(heap.available(), 8192u);
}

TEST(HeapBudget, BlocksGiveTheirBytesBackOnce) {
  HeapBudget heap(1000);
  {
    std::optional<HeapBudget::Block> block = heap.take(600);
    HeapBudget::Block moved = std::move(*block);
    block.reset();
    EXPECT_EQ(heap.available(), 400u);
    HeapBudget::Block other = *heap.take(100);
    other = std::move(moved);  // OTHER's 100 bytes go back, MOVED's 600 stay taken
    EXPECT_EQ(heap.available(), 400u);
  }
  EXPECT_EQ(heap.available(), 1000u);
}

}  // namespace
}  // namespace dos
