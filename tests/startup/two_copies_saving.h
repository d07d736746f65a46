// Two copies of the game saving at the same moment on one settings folder:
// two forked children, each saving through the game's own save functions
// (a score table or the settings) over and over, and reading the file back
// after every save. A save has landed when the file then holds that save's
// content whole, or the content of a save of the other copy that had not
// finished when this one began (the last save wins). Anything else is a save
// lost; a file that is no save's content at all is also not whole.
//
// Used by the tests (which want nothing lost) and by the benchmark that
// prints the figures.
#pragma once

#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "modes/score_tables.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "startup/game_state.h"
#include "startup/pools.h"
#include "startup/settings.h"

namespace two_copies {

enum class Save { ArcadeTable, Settings };

inline const char* FileOf(Save s) { return s == Save::ArcadeTable ? "hiscore.dat" : ".settings.dat"; }

// One copy's figures.
struct Tally {
  int saves = 0;
  int lost = 0;      // reported as failed, or the file read back held neither it nor a later save
  int notWhole = 0;  // the file read back was neither a save's content nor what it held before
  int reported = 0;  // saves the game itself reported as failed on standard error
};

struct Result {
  Tally copy[2];
  bool finished = false;  // both copies ended by themselves in time
};

namespace detail {

struct Shared {
  std::atomic<int> ready{0};
  std::atomic<int> done[2];  // the last save each copy has finished, -1 before the first
  Tally tally[2];
};

inline std::vector<std::string> SplitCrLf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find("\r\n", at);
    if (end == std::string::npos) {
      lines.push_back(text.substr(at) + "<no CR LF>");
      break;
    }
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

inline std::string JoinCrLf(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\r\n";
  return out;
}

// What copy `who`'s save number `stamp` writes: everything as the copies
// share it, with the copy and the number in two lines of their own.
inline std::string Content(Save kind, int who, int stamp) {
  std::vector<std::string> lines;
  if (kind == Save::Settings) {
    for (int v : settingsValues) lines.push_back(string_from_int(v));
    lines[7] = string_from_int(stamp);  // the up key
    lines[8] = string_from_int(who);    // the down key
  } else {
    for (int slot = 0; slot < scoreTableSize; ++slot) {
      lines.push_back(arcadeNames[slot]);
      lines.push_back(string_from_int(arcadeScores[slot]));
    }
    lines[0] = "Copy" + std::to_string(who);
    lines[1] = string_from_int(stamp);
  }
  return JoinCrLf(lines);
}

inline void SaveOnce(Save kind, int who, int stamp) {
  if (kind == Save::Settings) {
    keyUp = stamp;
    keyDown = who;
    SaveSettings();
  } else {
    arcadeNames[0] = "Copy" + std::to_string(who);
    arcadeScores[0] = stamp;
    SaveArcadeScores();
  }
}

inline std::string ReadBack(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

[[noreturn]] inline void RunCopy(Shared* shared, int me, Save kinds[2], int saves) {
  const Save kind = kinds[me];
  const bool sameFile = kinds[0] == kinds[1];
  const std::string path = settings_dir() + FileOf(kind);
  // What the file held before either copy saved: whole, but no save of theirs.
  const std::string before = ReadBack(path);
  Tally t;
  shared->ready.fetch_add(1);
  while (shared->ready.load() < 2) {
  }
  for (int i = 0; i < saves; ++i) {
    const int otherDone = shared->done[1 - me].load();
    settingsWriteFailureReported = 0;
    SaveOnce(kind, me, i);
    const bool reported = settingsWriteFailureReported != 0;
    shared->done[me].store(i);
    const std::string back = ReadBack(path);
    // Which save the file holds, by its two marking lines.
    const std::vector<std::string> lines = SplitCrLf(back);
    int who = -1, stamp = -1;
    if (kind == Save::Settings && lines.size() > 8) {
      stamp = string_to_int(lines[7]);
      who = string_to_int(lines[8]);
    } else if (kind == Save::ArcadeTable && lines.size() > 1 && lines[0].rfind("Copy", 0) == 0) {
      who = string_to_int(lines[0].substr(4));
      stamp = string_to_int(lines[1]);
    }
    const bool whole = back == before || ((who == 0 || who == 1) && back == Content(kind, who, stamp));
    const bool landed =
        back != before && whole && ((who == me && stamp == i) || (sameFile && who == 1 - me && stamp > otherDone));
    ++t.saves;
    t.reported += reported ? 1 : 0;
    t.lost += (reported || !landed) ? 1 : 0;
    t.notWhole += whole ? 0 : 1;
  }
  shared->tally[me] = t;
  _exit(0);
}

}  // namespace detail

// Runs the two copies (`kinds[0]` and `kinds[1]`, `saves` saves each) on the
// settings folder of the current environment, which start-up has filled.
// Gives up on copies still running after `limitSeconds`.
inline Result Run(Save kind0, Save kind1, int saves, double limitSeconds) {
  Result result;
  void* memory = ::mmap(nullptr, sizeof(detail::Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) return result;
  auto* shared = new (memory) detail::Shared();
  shared->done[0] = shared->done[1] = -1;
  Save kinds[2] = {kind0, kind1};
  pid_t pids[2] = {-1, -1};
  for (int me = 0; me < 2; ++me) {
    pids[me] = ::fork();
    if (pids[me] == 0) detail::RunCopy(shared, me, kinds, saves);
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
  bool ok = pids[0] > 0 && pids[1] > 0;
  for (pid_t pid : pids) {
    if (pid <= 0) continue;
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  result.finished = ok;
  for (int me = 0; me < 2; ++me) result.copy[me] = shared->tally[me];
  shared->~Shared();
  ::munmap(memory, sizeof(detail::Shared));
  return result;
}

}  // namespace two_copies
