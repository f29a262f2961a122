// The page of a real run as a browser draws it: headless Chromium takes a picture of one
// screen, and the cells in the picture are in the colours that their attributes name.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "dos/testing/test_machine.h"
#include "dos/testing/test_run.h"
#include "kit/pages/html_page.h"
#include "kit/pages/testing/page_test_support.h"
#include "kit/pages/png_pixels.h"
#include "kit/pages/text_colours.h"

namespace pages {
namespace {

namespace fs = std::filesystem;
using dos::test_support::ProgramEnvironment;
using dos::test_support::run_host_program;
using dos::test_support::TemporaryDirectory;
using dos::test_support::TemporaryMachine;
using test_support::Picture;

constexpr int browser_deadline_s = 120;
constexpr int channel_tolerance = 0x30;  // for the edges of glyphs, smoothed by the browser

std::optional<fs::path> find_on_path(std::string_view name) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return std::nullopt;
  std::string_view directories = path;
  while (!directories.empty()) {
    const std::size_t end = directories.find(':');
    const fs::path candidate = fs::path(directories.substr(0, end)) / std::string(name);
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    if (end == std::string_view::npos) break;
    directories.remove_prefix(end + 1);
  }
  return std::nullopt;
}

// Takes a picture of PAGE at scale 1 with a fresh profile that reaches nothing outside.
dos::test_support::HostProgramRun take_picture(const fs::path& chromium, const fs::path& page,
                                               const fs::path& picture, const fs::path& profile) {
  std::vector<std::string> arguments = {std::to_string(browser_deadline_s),
                                        chromium.string(),
                                        "--headless",
                                        "--disable-gpu",
                                        "--disable-quic",
                                        "--no-first-run",
                                        "--disable-background-networking",
                                        "--disable-component-update",
                                        "--disable-sync",
                                        "--user-data-dir=" + (profile / "data").string(),
                                        "--hide-scrollbars",
                                        "--force-device-scale-factor=1",
                                        "--window-size=1000,900",
                                        "--screenshot=" + picture.string()};
  // Chromium's sandbox does not start for root; for anyone else it stays on.
  if (geteuid() == 0) arguments.emplace_back("--no-sandbox");
  arguments.push_back("file://" + page.string());
  return run_host_program(
      "timeout", arguments,
      ProgramEnvironment::inherited({{"HOME", profile.string()},
                                     {"XDG_CONFIG_HOME", (profile / "config").string()},
                                     {"XDG_CACHE_HOME", (profile / "cache").string()}}));
}

// The top-left pixel of the first screen: the first pixel in the title bar's blue, which
// nothing above the screen is drawn in.
std::optional<std::pair<int, int>> screen_corner(const Picture& picture, Rgb title_background) {
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      if (picture.at(x, y) == title_background) return std::pair{x, y};
    }
  }
  return std::nullopt;
}

int distance(Rgb one, Rgb other) {
  return std::max({std::abs(one.red - other.red), std::abs(one.green - other.green),
                   std::abs(one.blue - other.blue)});
}

// The colours of a cell in the picture: the one most of its pixels have, and the one farthest
// from it (the other of foreground and background, where the glyph is drawn in full).
struct CellColours {
  Rgb most;
  Rgb other;
};

CellColours cell_colours(const Picture& picture, std::pair<int, int> corner, int column, int row) {
  const int left = corner.first + (column - 1) * cell_width_px;
  const int top = corner.second + (row - 1) * cell_height_px;
  std::map<std::tuple<int, int, int>, int> counts;
  for (int y = top; y < top + cell_height_px; ++y) {
    for (int x = left; x < left + cell_width_px; ++x) {
      const Rgb pixel = picture.at(x, y);
      ++counts[{pixel.red, pixel.green, pixel.blue}];
    }
  }
  const auto most =
      std::max_element(counts.begin(), counts.end(),
                       [](const auto& a, const auto& b) { return a.second < b.second; });
  const auto as_rgb = [](const std::tuple<int, int, int>& key) {
    return Rgb{static_cast<std::uint8_t>(std::get<0>(key)),
               static_cast<std::uint8_t>(std::get<1>(key)),
               static_cast<std::uint8_t>(std::get<2>(key))};
  };
  CellColours colours{as_rgb(most->first), as_rgb(most->first)};
  for (const auto& [key, count] : counts) {
    if (distance(as_rgb(key), colours.most) > distance(colours.other, colours.most))
      colours.other = as_rgb(key);
  }
  return colours;
}

std::string shown(Rgb colour) {
  return css_colour(colour);
}

TEST(PageBrowserInABrowser, PanelAndTitleBarInTheColoursOfTheirAttributes) {
  const std::optional<fs::path> chromium = find_on_path("chromium");
  if (!chromium)
    GTEST_SKIP() << "chromium is not on PATH (Debian package chromium): the page was not drawn "
                    "in a browser";
  TemporaryMachine machine;
  const fs::path transcript = test_support::record_probe_run(machine);
  const fs::path page = machine.path("screen.html");
  const auto made =
      test_support::run_page_program({"--screen", "1", transcript.string(), page.string()});
  ASSERT_EQ(made.exit_status, 0) << made.standard_error;

  const TemporaryDirectory profile("chromium-profile");
  const fs::path picture_file = profile.path() / "screen.png";
  const auto browser = take_picture(*chromium, page, picture_file, profile.path());
  const std::optional<Picture> picture = test_support::read_png(picture_file);
  ASSERT_TRUE(picture) << "no picture; chromium exit status " << browser.exit_status << ":\n"
                       << browser.standard_error;

  // The title bar is 1F, white on blue; the lower panel's text 1E, yellow on blue; the upper
  // panel's frame 18, dark grey on blue, while the lower one is active; the pattern 13, cyan.
  const auto corner = screen_corner(*picture, text_colour(1));
  ASSERT_TRUE(corner) << "no title bar blue in the picture";
  ASSERT_LE(corner->first + 80 * cell_width_px, picture->width);
  ASSERT_LE(corner->second + 25 * cell_height_px, picture->height);
  // Most of a glyph's cell is background, but the dark shade of the pattern covers most of its.
  const struct {
    const char* what;
    int column, row;  // from 1
    int most_pixels, other_pixels;
  } cells[] = {
      {"title bar, blank", 2, 2, 1, 1},          {"title bar, D of DVN", 4, 2, 1, 15},
      {"title bar, top line", 40, 1, 1, 15},     {"lower panel, L of Lower", 10, 17, 1, 14},
      {"lower panel, blank", 20, 18, 1, 1},      {"lower panel, frame", 6, 16, 1, 15},
      {"upper panel, dimmed frame", 6, 6, 1, 8}, {"pattern", 1, 4, 3, 1},
  };
  for (const auto& cell : cells) {
    const CellColours colours = cell_colours(*picture, *corner, cell.column, cell.row);
    EXPECT_EQ(shown(colours.most), shown(text_colour(cell.most_pixels))) << cell.what;
    EXPECT_LE(distance(colours.other, text_colour(cell.other_pixels)), channel_tolerance)
        << cell.what << ": " << shown(colours.other) << " for "
        << shown(text_colour(cell.other_pixels));
  }
}

}  // namespace
}  // namespace pages
