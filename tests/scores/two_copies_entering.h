// Two copies of the game finishing name entry at the same moment on one
// settings folder: in each round two forked children, each with the table
// loaded as the menu loads it, record one winning entry through the game's
// own name-entry record (merge, then save). A round has lost an entry when
// the file afterwards lacks either copy's name.
//
// Used by the tests (which want no entry lost) and by the benchmark that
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
#include <ostream>
#include <string>
#include <thread>

#include "modes/score_tables.h"
#include "platform/platform.h"
#include "startup/game_state.h"
#include "startup/pools.h"

namespace two_copies_entering {

enum class Table { Arcade, Asteroid, Survival };

inline const char* FileOf(Table t) {
  return t == Table::Arcade ? "hiscore.dat" : t == Table::Asteroid ? "Mission.dat" : "survivalscore.dat";
}

inline const char* NameOf(Table t) { return t == Table::Arcade ? "Arcade" : t == Table::Asteroid ? "Asteroid" : "Survival"; }
inline void PrintTo(Table t, std::ostream* os) { *os << NameOf(t); }

struct Outcome {
  int rounds = 0;
  int lost = 0;
  bool finished = true;  // every copy ended by itself in time
};

namespace detail {

struct Shared {
  std::atomic<int> ready{0};
  std::atomic<int> go{0};
};

[[noreturn]] inline void RunCopy(Shared* shared, Table table, int me, double delayMs) {
  const Text name = "Copy" + std::to_string(me);
  const int score = 1000 + me;
  switch (table) {
    case Table::Arcade: LoadArcadeScores(); break;
    case Table::Asteroid: LoadAsteroidScores(); break;
    case Table::Survival: LoadSurvivalScores(); break;
  }
  shared->ready.fetch_add(1);
  while (shared->go.load() == 0) {
  }
  if (me == 1 && delayMs > 0) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double, std::milli>(delayMs);
    while (std::chrono::steady_clock::now() < until) {
    }
  }
  switch (table) {
    case Table::Arcade: RecordArcadeEntry(name, score); break;
    case Table::Asteroid: RecordAsteroidEntry(name, score); break;
    case Table::Survival: RecordSurvivalEntry(name, score); break;
  }
  _exit(0);
}

inline std::string ReadBack(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace detail

// `rounds` rounds on the settings folder of the current environment, which
// start-up has filled; the second copy starts `delayMs` after the first.
inline Outcome Run(Table table, int rounds, double delayMs) {
  Outcome out;
  const std::string path = settings_dir() + FileOf(table);
  void* memory = ::mmap(nullptr, sizeof(detail::Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) {
    out.finished = false;
    return out;
  }
  for (int round = 0; round < rounds; ++round) {
    // A full table of lower scores: both entries belong in it.
    {
      std::ofstream file(path, std::ios::binary | std::ios::trunc);
      for (int i = 0; i < 9; ++i) file << "Nobody\r\n10\r\n";
    }
    auto* shared = new (memory) detail::Shared();
    pid_t pids[2] = {-1, -1};
    for (int me = 0; me < 2; ++me) {
      pids[me] = ::fork();
      if (pids[me] == 0) detail::RunCopy(shared, table, me, delayMs);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (shared->ready.load() < 2 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::microseconds(50));
    shared->go.store(1);
    for (pid_t pid : pids) {
      int status = 0;
      if (pid <= 0) {
        out.finished = false;
        continue;
      }
      while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
          ::kill(pid, SIGKILL);
          ::waitpid(pid, &status, 0);
          break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
      out.finished = out.finished && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    shared->~Shared();
    const std::string back = detail::ReadBack(path);
    ++out.rounds;
    const bool both = back.find("Copy0\r\n1000\r\n") != std::string::npos &&
                      back.find("Copy1\r\n1001\r\n") != std::string::npos;
    out.lost += both ? 0 : 1;
  }
  ::munmap(memory, sizeof(detail::Shared));
  return out;
}

}  // namespace two_copies_entering
