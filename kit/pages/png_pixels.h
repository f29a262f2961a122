#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "kit/pages/text_colours.h"

namespace pages::test_support {

// The pixels of a picture, row by row, as red, green and blue.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;

  Rgb at(int x, int y) const {
    const std::size_t index = 3 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                   static_cast<std::size_t>(x));
    return {rgb[index], rgb[index + 1], rgb[index + 2]};
  }
};

// The picture in a PNG file, flattened onto black where it is transparent; none when the file
// is missing or not a PNG.
std::optional<Picture> read_png(const std::filesystem::path& file);

}  // namespace pages::test_support
