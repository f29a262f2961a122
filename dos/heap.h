#pragma once

#include <cstddef>
#include <memory>
#include <span>

#include "dos/result.h"

namespace dos {

// The program's heap of a fixed size: every block it takes is charged against it and refused
// beyond it, as DOS refuses memory that conventional memory does not have.
class HeapBudget {
 public:
  static constexpr std::size_t installer_bytes = 73728;

  explicit HeapBudget(std::size_t capacity_bytes = installer_bytes);
  HeapBudget(const HeapBudget&) = delete;
  HeapBudget& operator=(const HeapBudget&) = delete;

  // A block of heap memory; gives its bytes back to the budget when dropped.
  class Block {
   public:
    Block() = default;
    Block(Block&& other) noexcept;
    Block& operator=(Block&& other) noexcept;
    ~Block();
    std::span<std::byte> bytes() { return {data_.get(), size_}; }
    std::size_t size() const { return size_; }

   private:
    friend class HeapBudget;
    Block(HeapBudget* budget, std::size_t size);
    HeapBudget* budget_ = nullptr;
    std::unique_ptr<std::byte[]> data_;
    std::size_t size_ = 0;
  };

  // Error 8 when the budget does not cover it.
  Result<Block> take(std::size_t bytes);
  std::size_t available() const { return capacity_ - used_; }

 private:
  std::size_t capacity_;
  std::size_t used_ = 0;
};

}  // namespace dos
