#include "dos/heap.h"

#include <gtest/gtest.h>

#include <utility>

#include "dos/errors.h"

namespace dos {
namespace {

TEST(HeapBudget, RefusesBlocksBeyondItsSize) {
  HeapBudget heap;
  EXPECT_EQ(heap.available(), 73728u);
  Result<HeapBudget::Block> copy_buffer = heap.take(32768);
  ASSERT_TRUE(copy_buffer);
  EXPECT_EQ(copy_buffer->size(), 32768u);
  EXPECT_EQ(copy_buffer->bytes().size(), 32768u);
  Result<HeapBudget::Block> second = heap.take(32768);
  ASSERT_TRUE(second);
  EXPECT_EQ(heap.take(16384).error(), error::insufficient_memory);  // 8192 bytes are left
  EXPECT_TRUE(heap.take(8192));  // and given back at once, as the block is dropped
  EXPECT_EQ(heap.available(), 8192u);
}

TEST(HeapBudget, BlocksGiveTheirBytesBackOnce) {
  HeapBudget heap(1000);
  {
    HeapBudget::Block moved;
    {
      Result<HeapBudget::Block> block = heap.take(600);
      moved = std::move(*block);
    }
    EXPECT_EQ(heap.available(), 400u);
    HeapBudget::Block other = *heap.take(100);
    other = std::move(moved);  // OTHER's 100 bytes go back, MOVED's 600 stay taken
    EXPECT_EQ(heap.available(), 400u);
  }
  EXPECT_EQ(heap.available(), 1000u);
}

}  // namespace
}  // namespace dos
