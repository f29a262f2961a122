#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace dos::test_support {

// Programs killed at chosen moments while they write, and the check that each file they
// touched is either as it was or complete.

// COUNT moments spread over SPAN, drawn from SEED, in rising order: where a test kills a run
// that takes about SPAN when left alone. The same seed gives the same moments.
std::vector<std::chrono::microseconds> kill_moments(std::chrono::microseconds span, unsigned seed,
                                                    int count);

// One kill of a kill test in rounds (see KillRounds).
struct Kill {
  int doublings = 0;  // of the work, in this round
  std::chrono::microseconds moment{};
  std::chrono::microseconds span{};  // of a whole run of this round's work

  // "work doubled 1 times, killed after 1234 us of 5678", for a test's trace.
  std::string text() const;
};

// BYTES bytes drawn from SEED, which do not compress: files that take a while to write.
std::string random_bytes(std::size_t bytes, unsigned seed);

// How long WORK takes at the quickest of RUNS runs: the span for kill moments, taken when the
// machine is least loaded, so that the moments fall inside the runs that are killed.
std::chrono::microseconds quickest_time_of(int runs, const std::function<void()>& work);

// A kill test in rounds. A loaded machine may wake the killer only after a short run has
// ended, so a round in which no run was really killed is done again on twice the work, with
// other moments, until one is or ROUNDS are done. The test sizes its work from DOUBLINGS (0 in
// the first round, one more in each next round).
struct KillRounds {
  unsigned seed = 1;
  int kills = 6;   // killed runs in a round
  int rounds = 4;  // at most; the last does 2^(rounds - 1) times the work of the first
  // Readies work of the size that DOUBLINGS gives and returns how long a whole run of it takes
  // (see quickest_time_of).
  std::function<std::chrono::microseconds(int doublings)> span_of;
  // Runs the work of the KILL's size killed after its moment, checks what the run left, and
  // returns whether the kill landed: the run was ended by SIGKILL.
  std::function<bool(const Kill& kill)> killed_run;
};

// Runs ROUNDS as described there and returns how many runs the last round killed: 0 only when
// every run of every round ended before its kill.
int kill_in_rounds(const KillRounds& rounds);

// Every regular file below ROOT (hidden ones too) by its path relative to ROOT ("c/QV/A.TXT"),
// with its bytes.
using HostFiles = std::map<std::string, std::string>;
HostFiles host_files(const std::filesystem::path& root);

// What a killed run left (KILLED) against the files as they were (BEFORE) and as a whole run
// leaves them (AFTER): one line for each file that is neither, empty when there is none. A file
// that one of them lacks may be missing. LEFTOVER tells the run's own temporary files, which
// may be there too (and which the next run is to remove).
std::string torn_files(const HostFiles& before, const HostFiles& after, const HostFiles& killed,
                       const std::function<bool(std::string_view path)>& leftover);

}  // namespace dos::test_support
