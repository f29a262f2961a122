#include "kit/pkunzip/legacy_methods.h"

#include "kit/pkunzip/explode.h"
#include "kit/pkunzip/unreduce.h"
#include "kit/pkunzip/unshrink.h"

namespace unzip {
namespace {

constexpr std::uint16_t method_shrink = 1;
constexpr std::uint16_t method_implode = 6;
constexpr std::uint16_t flag_implode_8k = 1U << 1;
constexpr std::uint16_t flag_implode_literals = 1U << 2;

}  // namespace

bool is_legacy_method(std::uint16_t method) {
  return method >= method_shrink && method <= method_implode;
}

Decoded decode_legacy(std::uint16_t method, std::uint16_t flags, std::span<const std::byte> data,
                      std::size_t size) {
  switch (method) {
    case method_shrink:
      return unshrink(data, size);
    case method_implode:
      return explode(
          data, size,
          (flags & flag_implode_8k) != 0 ? ImplodeWindow::kilobytes_8 : ImplodeWindow::kilobytes_4,
          (flags & flag_implode_literals) != 0 ? ImplodeLiterals::coded : ImplodeLiterals::raw);
    default:
      if (!is_legacy_method(method)) return DecodeFailure{"the method is no legacy method"};
      return unreduce(data, size, method - 1U);  // the factor is the method less one
  }
}

}  // namespace unzip
