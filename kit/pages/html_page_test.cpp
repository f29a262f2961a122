#include "kit/pages/html_page.h"

#include <gtest/gtest.h>

#include <string>

#include "kit/pages/testing/page_test_support.h"
#include "kit/pages/text_colours.h"

namespace pages {
namespace {

using test_support::count_of;

TEST(HtmlPageEscapeHtml, SpecialAndControlCharactersAndBrokenUtf8) {
  const struct {
    std::string text;
    std::string html;
  } cases[] = {
      {"plain C:\\QV", "plain C:\\QV"},
      {"a<b>&\"'", "a&lt;b&gt;&amp;&quot;&#39;"},
      {"&amp;", "&amp;amp;"},
      {"\u2554\u2550\u2593", "\u2554\u2550\u2593"},
      {"tab\tnull", "tab\uFFFDnull"},
      {std::string("nul\0end", 7), "nul\uFFFDend"},
      {"del\x7F", "del\uFFFD"},
      {"\xC2\x85next", "\uFFFDnext"},  // a C1 control
      {"cut\xE2\x95", "cut\uFFFD\uFFFD"},
      {"\xFF", "\uFFFD"},
  };
  for (const auto& example : cases)
    EXPECT_EQ(escape_html(example.text), example.html) << example.text;
}

TEST(HtmlPageTextColours, PaletteAndAttributeParts) {
  EXPECT_EQ(css_colour(text_colour(0)), "#000000");
  EXPECT_EQ(css_colour(text_colour(1)), "#0000AA");
  EXPECT_EQ(css_colour(text_colour(6)), "#AA5500");
  EXPECT_EQ(css_colour(text_colour(7)), "#AAAAAA");
  EXPECT_EQ(css_colour(text_colour(8)), "#555555");
  EXPECT_EQ(css_colour(text_colour(14)), "#FFFF55");
  EXPECT_EQ(css_colour(text_colour(15)), "#FFFFFF");
  // The top bit is the background's bright half, as the terminal shows it: light red here.
  EXPECT_EQ(attribute_colours(0xCE), (AttributeColours{14, 12}));
  EXPECT_EQ(attribute_colours(0x1F), (AttributeColours{15, 1}));
}

RecordedTranscript small_transcript() {
  RecordedScreen screen;
  screen.number = 1;
  screen.cursor_column = 3;
  screen.cursor_row = 2;
  screen.cells[1][0] = {U'<', 0x1E};
  screen.cells[1][1] = {U'&', 0x1E};
  screen.cells[1][2] = {U'"', 0xCE};
  screen.events_after = {KeyRecord{"<"}, SoundRecord{50, 500}, DelayRecord{2000},
                         RunRecord{"C:\\COMMAND.COM", "/cecho <a> & \"b\""}};
  RecordedScreen last;
  last.number = 2;
  last.reason = ScreenReason::exit;
  last.events_after = {ExitRecord{1}};
  return {{RecordedRun{{}, {screen, last}}}};
}

TEST(HtmlPageRenderPage, CellsInRunsOfTheirAttributeWithTheCursor) {
  const std::string page = render_page(small_transcript(), "run <1>");
  EXPECT_EQ(count_of(page, "<div class=\"screen\""), 2u);
  EXPECT_EQ(count_of(page, "<div class=\"row\">"), 50u);
  EXPECT_EQ(count_of(page, "<i"), 4000u);
  EXPECT_NE(page.find("<div class=\"row\"><span class=\"fgE bg1\" data-attribute=\"1E\"><i>&lt;</i>"
                      "<i>&amp;</i></span><span class=\"fgE bgC\" data-attribute=\"CE\">"
                      "<i class=\"cursor\">&quot;</i></span><span class=\"fg7 bg0\" "
                      "data-attribute=\"07\"><i> </i>"),
            std::string::npos)
      << page;
  EXPECT_EQ(count_of(page, "class=\"cursor\""), 2u);  // one on each screen
  EXPECT_NE(page.find(".fgE{color:#FFFF55}"), std::string::npos);
  EXPECT_NE(page.find(".bg4{background-color:#AA0000}"), std::string::npos);
  EXPECT_NE(page.find(".bgC{background-color:#FF5555}"), std::string::npos);
  EXPECT_NE(page.find("<title>run &lt;1&gt;</title>"), std::string::npos);
}

TEST(HtmlPageRenderPage, EventsBetweenScreensAndContentsByScreen) {
  const std::string page = render_page(small_transcript(), "t.txt");
  const std::size_t first_screen = page.find("id=\"run-1-screen-1\"");
  const std::size_t key = page.find("<li class=\"key\">key <kbd>&lt;</kbd></li>");
  const std::size_t sound = page.find("<li class=\"sound\">sound 50\u2013500 Hz</li>");
  const std::size_t delay = page.find("<li class=\"delay\">delay 2000 ms</li>");
  const std::size_t run = page.find(
      "<li class=\"run\">run <code>C:\\COMMAND.COM /cecho &lt;a&gt; &amp; &quot;b&quot;</code>");
  const std::size_t second_screen = page.find("id=\"run-1-screen-2\"");
  const std::size_t exit = page.find("<li class=\"exit\">exit status 1</li>");
  ASSERT_NE(exit, std::string::npos) << page;
  EXPECT_TRUE(first_screen < key && key < sound && sound < delay && delay < run &&
              run < second_screen && second_screen < exit)
      << page;
  EXPECT_NE(page.find("<li><a href=\"#run-1-screen-1\">Screen 1</a> <span class=\"reason\">"
                      "key-wait</span></li><li><a href=\"#run-1-screen-2\">Screen 2</a> "
                      "<span class=\"reason\">exit</span></li>"),
            std::string::npos);
  EXPECT_EQ(page.find("Run 1"), std::string::npos);  // runs are named only when there are more
}

TEST(HtmlPageRenderPage, NeedsNothingFromElsewhere) {
  const std::string page = render_page(small_transcript(), "t.txt");
  for (const char* outside : {"http:", "https:", "src=", "url(", "@import", "<link", "<script"})
    EXPECT_EQ(page.find(outside), std::string::npos) << outside;
}

TEST(HtmlPageRenderPage, ATranscriptWithoutScreensSaysSo) {
  RecordedTranscript only_events{{RecordedRun{{RunRecord{"C:\\X.COM", ""}, ExitRecord{0}}, {}}}};
  const std::string page = render_page(only_events, "t.txt");
  EXPECT_NE(page.find("The transcript holds no screens."), std::string::npos);
  EXPECT_NE(page.find("<li class=\"exit\">exit status 0</li>"), std::string::npos);
  EXPECT_NE(render_page({}, "t.txt").find("The transcript holds no screens."), std::string::npos);
}

TEST(HtmlPageRenderPage, SeveralRunsAreNamed) {
  RecordedTranscript two = small_transcript();
  two.runs.push_back(two.runs[0]);
  const std::string page = render_page(two, "t.txt");
  EXPECT_NE(page.find("<h2>Run 2</h2>"), std::string::npos);
  EXPECT_NE(page.find("href=\"#run-2-screen-1\""), std::string::npos);
  EXPECT_NE(page.find("id=\"run-2-screen-2\""), std::string::npos);
}

}  // namespace
}  // namespace pages
