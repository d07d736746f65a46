// Prints how many saves two copies of the game lose when they save at the
// same moment on one settings folder, each through the game's own save
// functions, N times (400 unless given): one copy a score table and the other
// the settings, then both the settings, then both the same table; then, over
// R rounds (200 unless given), how many rounds of two copies entering a
// score at once lose an entry.
//
//   two_copies_bench [N [R]]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/headless/headless.h"
#include "startup/settings.h"
#include "tests/scores/two_copies_entering.h"
#include "tests/startup/two_copies_saving.h"

int main(int argc, char** argv) {
  const int saves = argc > 1 ? std::atoi(argv[1]) : 400;
  struct Case {
    const char* name;
    two_copies::Save first, second;
  } cases[] = {{"score table + settings", two_copies::Save::ArcadeTable, two_copies::Save::Settings},
               {"settings + settings", two_copies::Save::Settings, two_copies::Save::Settings},
               {"score table + score table", two_copies::Save::ArcadeTable, two_copies::Save::ArcadeTable}};
  std::printf("%d saves each; lost (of them reported as failed) / files read back not whole\n", saves);
  std::printf("%-26s  %-22s  %-22s\n", "two copies saving", "first copy", "second copy");
  for (const Case& c : cases) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "fizz_two_copies_XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return 1;
    setenv("XDG_DATA_HOME", tmpl.c_str(), 1);
    headless::reset();
    EnsureSettingsFiles();
    ReadSettingsFiles();
    const two_copies::Result r = two_copies::Run(c.first, c.second, saves, 600.0);
    char copy[2][64];
    for (int i = 0; i < 2; ++i)
      std::snprintf(copy[i], sizeof copy[i], "%d (%d) / %d", r.copy[i].lost, r.copy[i].reported, r.copy[i].notWhole);
    std::printf("%-26s  %-22s  %-22s%s\n", c.name, copy[0], copy[1], r.finished ? "" : "  (a copy did not finish)");
    std::error_code ec;
    std::filesystem::current_path(std::filesystem::temp_directory_path(), ec);
    std::filesystem::remove_all(tmpl, ec);
  }
  // Name entry re-reads the table and then saves it; how many rounds of two
  // copies entering one winning score each lose one of the two entries, by
  // how long after the first the second copy starts.
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 200;
  std::printf("\ntwo copies entering a score, %d rounds each: rounds that lost an entry\n", rounds);
  for (double delayMs : {0.0, 0.5, 1.0, 2.0}) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "fizz_two_entries_XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return 1;
    setenv("XDG_DATA_HOME", tmpl.c_str(), 1);
    headless::reset();
    EnsureSettingsFiles();
    const two_copies_entering::Outcome o = two_copies_entering::Run(two_copies_entering::Table::Arcade, rounds, delayMs);
    std::printf("  second copy %.1f ms later: %d of %d%s\n", delayMs, o.lost, o.rounds,
                o.finished ? "" : "  (a copy did not finish)");
    std::error_code ec;
    std::filesystem::current_path(std::filesystem::temp_directory_path(), ec);
    std::filesystem::remove_all(tmpl, ec);
  }
  return 0;
}
