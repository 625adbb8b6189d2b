// panelhost sounds in the built simulator folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

std::string run(const std::string& args, int* status) {
  std::string cmd = "cd " KV_SIM_DIR " && " KV_PANELHOST " sounds " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  *status = WEXITSTATUS(pclose(p));
  return out;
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
