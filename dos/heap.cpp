/*
 * Charges each block against a fixed budget when take() hands it out, and returns the bytes when
 * the block is overwritten or destroyed. A block points to its budget, so the budget must outlive
 * it. A null pointer marks a block that owes nothing, as after a move.
 */
#include "dos/heap.h"

#include <new>
#include <utility>

#include "dos/errors.h"

namespace dos {

HeapBudget::HeapBudget(std::size_t capacity_bytes) : capacity_(capacity_bytes) {}

// Size 0 still allocates one byte, so that null data can only mean a failed allocation. The charge
// itself is made in take().
HeapBudget::Block::Block(HeapBudget* budget, std::size_t size)
    : budget_(budget), data_(new (std::nothrow) std::byte[size == 0 ? 1 : size]()), size_(size) {}

HeapBudget::Block::Block(Block&& other) noexcept
    : budget_(std::exchange(other.budget_, nullptr)),
      data_(std::move(other.data_)),
      size_(std::exchange(other.size_, 0)) {}

HeapBudget::Block& HeapBudget::Block::operator=(Block&& other) noexcept {
  if (this != &other) {
    if (budget_ != nullptr) budget_->used_ -= size_;
    budget_ = std::exchange(other.budget_, nullptr);
    data_ = std::move(other.data_);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

HeapBudget::Block::~Block() {
  if (budget_ != nullptr) budget_->used_ -= size_;
}

Result<HeapBudget::Block> HeapBudget::take(std::size_t bytes) {
  if (bytes > available()) return Failure{error::insufficient_memory};
  Block block(this, bytes);
  if (!block.data_) {
    block.budget_ = nullptr;  // the host has no memory left: refused as beyond the budget
    return Failure{error::insufficient_memory};
  }
  used_ += bytes;
  return block;
}

}  // namespace dos
