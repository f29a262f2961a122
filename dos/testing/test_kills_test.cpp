// Kill tests in rounds: the work doubles until a kill lands, and every kill of every round is
// run and checked.

#include "dos/testing/test_kills.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using dos::test_support::KillRounds;
using std::chrono::microseconds;

// Rounds of 3 kills over a span of 1000 us in which a kill lands from round LANDS on (never
// when it is past the last), with each call they make.
struct Recorded {
  std::vector<int> spans;                       // the doublings of each span_of
  std::vector<std::pair<int, long long>> kills;  // doublings and moment of each killed_run
  int killed = 0;
};

Recorded run_rounds(int lands) {
  Recorded recorded;
  KillRounds rounds;
  rounds.seed = 9;
  rounds.kills = 3;
  rounds.rounds = 4;
  rounds.span_of = [&](int doublings) {
    recorded.spans.push_back(doublings);
    return microseconds(1000);
  };
  rounds.killed_run = [&](const dos::test_support::Kill& kill) {
    EXPECT_EQ(kill.span, microseconds(1000));
    EXPECT_LE(kill.moment, kill.span);
    recorded.kills.emplace_back(kill.doublings, kill.moment.count());
    return kill.doublings >= lands;
  };
  recorded.killed = dos::test_support::kill_in_rounds(rounds);
  return recorded;
}

TEST(TestKillsRounds, DoubleTheWorkUntilAKillLandsAndRunEveryKillOfARound) {
  const struct {
    int lands;
    std::vector<int> spans;
    int killed;
  } cases[] = {
      {0, {0}, 3},
      {2, {0, 1, 2}, 3},
      {4, {0, 1, 2, 3}, 0},  // none landed: the last round's count, 0
  };
  for (const auto& expected : cases) {
    SCOPED_TRACE("lands from round " + std::to_string(expected.lands));
    const Recorded recorded = run_rounds(expected.lands);
    EXPECT_EQ(recorded.spans, expected.spans);
    EXPECT_EQ(recorded.killed, expected.killed);
    ASSERT_EQ(recorded.kills.size(), 3 * expected.spans.size());
    for (std::size_t kill = 0; kill < recorded.kills.size(); ++kill) {
      EXPECT_EQ(recorded.kills[kill].first, static_cast<int>(kill / 3));
    }
  }
}

TEST(TestKillsRounds, EachRoundDrawsOtherMoments) {
  const Recorded recorded = run_rounds(4);
  std::vector<long long> first;
  std::vector<long long> second;
  for (const auto& [doublings, moment] : recorded.kills) {
    if (doublings == 0) first.push_back(moment);
    if (doublings == 1) second.push_back(moment);
  }
  EXPECT_NE(first, second);
}

}  // namespace
