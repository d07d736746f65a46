// Prints what hostile input costs the player, on the headless backend:
// - the main menu's per-frame work on a local table (read anew every frame)
//   when the score file is 20 MB, and on the world table after a page of one
//   1 MB line;
// - the longest wait at start-up, on the world-table page and after a name
//   entry, with the time limits in force (the defaults unless
//   FIZZWICK_SCORE_CONNECT_TIMEOUT_MS or FIZZWICK_SCORE_TIMEOUT_MS say
//   otherwise), against a service on 127.0.0.1 that
//   takes the request and never answers, one that answers one byte a
//   second, one whose queue is full so no connection is made, and (for the
//   name entry's two requests) one that answers the page just in time and
//   then never answers the submission.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "modes/main_menu.h"
#include "modes/name_entry.h"
#include "modes/score_tables.h"
#include "modes/text_tokenizer.h"
#include "modes/world_scores.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "startup/game_state.h"
#include "startup/pools.h"
#include "startup/settings.h"
#include "startup/startup.h"
#include "tests/world_scores/local_score_service.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// ---------------------------------------------------------------- per-frame cost of huge tables

double MsPerCall(const std::function<void()>& call, int times) {
  const auto start = Clock::now();
  for (int i = 0; i < times; ++i) {
    present_frame(0);
    call();
  }
  return Seconds(start, Clock::now()) * 1000.0 / times;
}

void TableCosts(const std::string& folder) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::string records;
  while (records.size() < (20u << 20)) records += "Pilot\r\n12345\r\n";
  const Case cases[] = {{"ordinary file (10 records)", [] {
                           std::string s;
                           for (int i = 0; i < 10; ++i) s += "Pilot\r\n" + std::to_string(1000 - i) + "\r\n";
                           return s;
                         }()},
                        {"20 MB of short records", records},
                        {"20 MB in one line", std::string(20u << 20, 'W')}};
  std::printf("menu: one frame's ShowSurvivalScores (the file is read every frame)\n");
  for (const Case& c : cases) {
    std::ofstream(folder + "survivalscore.dat", std::ios::binary) << c.bytes;
    std::printf("  %-28s %8.3f ms a frame\n", c.what, MsPerCall([] { ShowSurvivalScores(); }, 50));
  }

  std::printf("menu: one frame's DrawWorldScores after a page of one 1 MB line\n");
  const Case pages[] = {{"ordinary page (10 entries)", [] {
                           std::string s;
                           for (int i = 0; i < 10; ++i) s += "[Pilot" + std::to_string(i) + "][" + std::to_string(900 - i) + "]<br>";
                           return s;
                         }()},
                        {"1 MB of \"][\"", [] {
                           std::string s;
                           while (s.size() < 1000000) s += "][";
                           return s;
                         }()},
                        {"1 MB name", "[" + std::string(1000000, 'n') + "][5]"}};
  for (const Case& p : pages) {
    LocalScoreService service([&p](const std::string&) { return LocalScoreService::Ok(p.bytes); });
    scoreServiceHost = service.host();
    FetchWorldScorePage(kArcadeScorePage);
    ParseWorldScores();
    std::size_t drawn = 0;
    const double ms = MsPerCall([&drawn] {
      DrawWorldScores();
      drawn = 0;
      for (const auto& c : headless::current_frame()) drawn += c.text.size();
    }, 50);
    std::printf("  %-28s %8.3f ms a frame, %zu characters kept, %zu characters drawn a frame\n", p.what, ms,
                worldScoreText.size(), drawn);
  }
  scoreServiceHost.clear();
}

// ---------------------------------------------------------------- hostile services

// A listener on 127.0.0.1 whose queue one connection fills: no further
// connection is ever made.
class FullQueue {
 public:
  FullQueue() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(listener_, 0);
    socklen_t len = sizeof addr;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    filler_ = ::socket(AF_INET, SOCK_STREAM, 0);
    ::connect(filler_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  }
  ~FullQueue() {
    ::close(filler_);
    ::close(listener_);
  }
  std::string host() const { return "127.0.0.1:" + std::to_string(port_); }

 private:
  int listener_ = -1, filler_ = -1, port_ = 0;
};

struct Service {
  const char* what;
  std::function<std::string(const std::string& path)> reply;  // nullptr: the full queue
};

// Runs `wait` against the service and returns how long it took, in seconds.
double Against(const Service& s, const std::function<double()>& wait) {
  if (!s.reply) {
    FullQueue queue;
    scoreServiceHost = queue.host();
    return wait();
  }
  LocalScoreService service(s.reply);
  scoreServiceHost = service.host();
  const double took = wait();
  service.Stop();
  return took;
}

double StartUp() {
  setenv("FIZZWICK_SCORE_HOST", scoreServiceHost.c_str(), 1);
  startupDone = 0;
  const auto start = Clock::now();
  RunStartup();
  const double took = Seconds(start, Clock::now());
  unsetenv("FIZZWICK_SCORE_HOST");
  return took;
}

// The menu until the World Arcade Scores button has been clicked and two
// more frames drawn; the longest time between two frames.
double WorldTablePage() {
  headless::reset();
  open_graphics(640, 480, 0, 60, 0);
  std::vector<Clock::time_point> frames;
  headless::set_frame_hook([&frames](int) { frames.push_back(Clock::now()); });
  constexpr int kSplash = 101;
  headless::at_frame(kSplash, [] { headless::click_mouse(435, 225); });      // HI-Scores
  headless::at_frame(kSplash + 1, [] { headless::click_mouse(435, 85); });   // World Arcade Scores
  headless::at_frame(kSplash + 4, [] { headless::tap_key(27); });
  RunMainMenu(480, 640, 1, 1);
  double longest = 0;
  for (std::size_t i = 1; i < frames.size(); ++i) longest = std::max(longest, Seconds(frames[i - 1], frames[i]));
  headless::set_frame_hook(nullptr);
  return longest;
}

// A name typed and confirmed; the time from the screen's last frame to its
// return (the table is saved, then the score sent).
double AfterNameEntry() {
  headless::reset();
  for (int i = 0; i < scoreTableSize; ++i) {
    arcadeNames[i] = "";
    arcadeScores[i] = 0;
  }
  arcadeMode = 1;
  Clock::time_point last;
  headless::set_frame_hook([&last](int) { last = Clock::now(); });
  headless::at_frame(1, [] {
    for (char c : std::string("Ann")) headless::type_char(c);
  });
  headless::at_frame(3, [] { headless::tap_key(13); });
  EnterArcadeHighScore(500, 1, 1);
  headless::set_frame_hook(nullptr);
  return Seconds(last, Clock::now());
}

}  // namespace

int main() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "fizz_bench_XXXXXX").string();
  const char* dir = mkdtemp(tmpl.data());
  if (!dir) return 1;
  setenv("XDG_DATA_HOME", dir, 1);
  // The two limits may be set in the environment to compare other values.
  unsetenv("FIZZWICK_SCORE_HOST");

  // Start-up twice with no service (the second is what the others are
  // compared with: the first run pays for first uses).
  RunStartup();
  startupDone = 0;
  const auto start = Clock::now();
  RunStartup();
  const double plainStartUp = Seconds(start, Clock::now());

  // The menu's tables on the largest game screen.
  open_graphics(1024, 768, 32, 60, 0);
  TableCosts(settings_dir());

  const Service services[] = {
      {"takes the request, never answers", [](const std::string&) { return LocalScoreService::kSilent; }},
      {"answers one byte a second",
       [](const std::string&) { return LocalScoreService::Trickle(LocalScoreService::Ok("[ann][500]")); }},
      {"takes no connection (full queue)", nullptr},
      {"answers the page at 2.9 s, then never",
       [](const std::string& path) {
         return path.find('?') == std::string::npos ? LocalScoreService::After(2900, LocalScoreService::Ok("[a][1]"))
                                                    : LocalScoreService::kSilent;
       }},
  };
  std::printf("\nlongest wait with the limits of %d ms to connect and %d ms in all; start-up without a service: "
              "%.2f s\n",
              scoreServiceConnectLimitMs, scoreServiceTotalLimitMs, plainStartUp);
  std::printf("  %-40s %12s %16s %18s\n", "service", "start-up*", "world-table page", "after name entry");
  for (const Service& s : services) {
    const double startUp = Against(s, StartUp) - plainStartUp;
    const double page = Against(s, WorldTablePage);
    const double entry = Against(s, AfterNameEntry);
    std::printf("  %-40s %10.2f s %14.2f s %16.2f s\n", s.what, startUp, page, entry);
  }
  std::printf("  * start-up's time with the service less its time without one\n");
  scoreServiceHost.clear();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return 0;
}
