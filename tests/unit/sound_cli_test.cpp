// panelhost sounds, and panelhost run's recording of the mix, in the built
// simulator folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/unit/sound_fixture.h"

namespace {

// `prefix` runs in the shell before panelhost (a trap, a ulimit).
std::string panelhost(const std::string& args, int* status, const std::string& prefix = "") {
  std::string cmd = "cd " KV_SIM_DIR " && " + prefix + KV_PANELHOST " " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  *status = WEXITSTATUS(pclose(p));
  return out;
}

std::string run(const std::string& args, int* status) {
  return panelhost("sounds " + args, status);
}

int count(const std::string& text, const std::string& word) {
  int n = 0;
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
  return n;
}

}  // namespace

TEST(SoundsVerb, ListsThirteenReadyVoicesOrThirteenEmptyHandles) {
  int status = 0;
  std::string out = run("", &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(count(out, " ready"), 13) << out;
  EXPECT_NE(out.find("too_low_terrain  gauges\\KALVER\\too_low_terrain.wav"), std::string::npos);
  EXPECT_NE(out.find("GSM 6.10 mono 11025 Hz"), std::string::npos);

  out = run("--no-window", &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(count(out, " none: no sound device"), 13) << out;

  out = run("--loud", &status);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(count(out, "\n"), 1) << out;
}

// A recording that cannot be written whole fails the run (exit 2) with the
// reason, after the summary: at its header (/dev/full), or part way through
// (a file size limit; the shell ignores the signal it raises for panelhost,
// as a full disk raises none).
TEST(RecordAudio, ARecordingThatCannotBeWrittenFailsTheRunWithTheReason) {
  fixture::Folder dir("record_cli");
  fixture::write(dir.path("t.scn"), {'w', 'a', 'i', 't', ' ', '1', '0', '0', '0', '0', '\n'});
  const std::string scn = dir.path("t.scn");
  int status = 0;
  std::string out = panelhost("run --record-audio /dev/full " + scn, &status);
  EXPECT_EQ(status, 2);
  EXPECT_NE(out.find("/dev/full: cannot record the mix to this file: writing the recording's "
                     "header: No space left on device"),
            std::string::npos)
      << out;

  const std::string rec = dir.path("rec.wav");
  out = panelhost("run --record-audio " + rec + " " + scn, &status, "trap '' XFSZ; ulimit -f 256; ");
  EXPECT_EQ(status, 2) << out;
  EXPECT_NE(out.find(rec + ": writing the recording: File too large"), std::string::npos) << out;

  out = panelhost("run --record-audio " + rec + " " + scn, &status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_EQ(fixture::read(rec).size(), 44u + 10000 * 441 / 10 * 4);
}
