/*
 * Checks first-fit placement by exact addresses. Each expectation depends on the blocks placed and
 * released before it, so the calls must keep their order.
 */
#include "install/host/heap_placement.h"

#include <gtest/gtest.h>

namespace install {
namespace {

TEST(HeapPlacement, PlacesFirstFitOnParagraphsAboveTheLowMemory) {
  HeapPlacement placement;
  EXPECT_EQ(placement.place(24), HeapPlacement::heap_start);
  EXPECT_EQ(placement.place(0), HeapPlacement::heap_start + 32);  // even an empty block
  EXPECT_EQ(placement.place(16), HeapPlacement::heap_start + 48);
  placement.release(HeapPlacement::heap_start);
  // 40 bytes round up to 48, but the released gap is 32 wide; 17 bytes round up to 32 and fill it
  // exactly.
  EXPECT_EQ(placement.place(40), HeapPlacement::heap_start + 64);  // the gap is too narrow
  EXPECT_EQ(placement.place(17), HeapPlacement::heap_start);       // the gap takes it
}

TEST(HeapPlacement, RefusesWhatConventionalMemoryCannotHold) {
  HeapPlacement placement;
  const std::size_t all = HeapPlacement::heap_end - HeapPlacement::heap_start;
  EXPECT_FALSE(placement.place(all + 1));
  EXPECT_EQ(placement.place(all), HeapPlacement::heap_start);
  // The search ends at heap_end with nothing left.
  EXPECT_FALSE(placement.place(1));
  placement.release(HeapPlacement::heap_start);
  EXPECT_EQ(placement.place(1), HeapPlacement::heap_start);
}

}  // namespace
}  // namespace install
