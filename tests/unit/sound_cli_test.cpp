// panelhost sounds, and panelhost run's recording of the mix, in the built
// simulator folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/unit/sound_fixture.h"
#include "tests/unit/support.h"

namespace {

int count(const std::string& text, const std::string& word) {
  int n = 0;
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
  return n;
}

}  // namespace

TEST(SoundsVerb, ListsThirteenReadyVoicesOrThirteenEmptyHandles) {
  CliResult r = panelhost("sounds");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(count(r.out, " ready"), 13) << r.out;
  EXPECT_NE(r.out.find("too_low_terrain  gauges\\KALVER\\too_low_terrain.wav"), std::string::npos);
  EXPECT_NE(r.out.find("GSM 6.10 mono 11025 Hz"), std::string::npos);

  r = panelhost("sounds --no-window");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(count(r.out, " none: no sound device"), 13) << r.out;

  r = panelhost("sounds --loud");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(count(r.out + r.err, "\n"), 1) << r.out << r.err;
}

// A recording that cannot be written whole fails the run (exit 2) with the
// reason, after the summary: at its header (/dev/full), or part way through
// (a file size limit; the shell ignores the signal it raises for panelhost,
// as a full disk raises none).
TEST(RecordAudio, ARecordingThatCannotBeWrittenFailsTheRunWithTheReason) {
  fixture::Folder dir("record_cli");
  fixture::write(dir.path("t.scn"), {'w', 'a', 'i', 't', ' ', '1', '0', '0', '0', '0', '\n'});
  const std::string scn = dir.path("t.scn");
  CliResult r = panelhost("run --record-audio /dev/full " + scn);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE((r.out + r.err).find("/dev/full: cannot record the mix to this file: writing the recording's "
                     "header: No space left on device"),
            std::string::npos)
      << r.out << r.err;

  const std::string rec = dir.path("rec.wav");
  r = panelhost("run --record-audio " + rec + " " + scn, "trap '' XFSZ; ulimit -f 256; ");
  EXPECT_EQ(r.status, 2) << r.out << r.err;
  EXPECT_NE((r.out + r.err).find(rec + ": writing the recording: File too large"), std::string::npos)
      << r.out << r.err;

  r = panelhost("run --record-audio " + rec + " " + scn);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(fixture::read(rec).size(), 44u + 10000 * 441 / 10 * 4);
}
