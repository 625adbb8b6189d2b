// panelhost film, as ffmpeg's own tools read its output: a short flight of
// four seconds (tests/flight/avionics.csv) filmed at 20 frames a second.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "tests/unit/scratch.h"
#include "tests/unit/support.h"

namespace {

const std::string flight = KV_SOURCE_DIR "/tests/flight/avionics.csv";
const std::string panel = KV_SOURCE_DIR "/share/panel.cfg";

// What a command writes on its standard output.
std::string output_of(const std::string& cmd) { return run_shell(cmd).out; }

std::vector<int16_t> samples(const std::string& bytes) {
  std::vector<int16_t> s(bytes.size() / 2);
  std::memcpy(s.data(), bytes.data(), s.size() * 2);
  return s;
}

// The sound of a file as mono 16-bit samples at 8000 Hz.
std::vector<int16_t> mono_8k(const std::string& file) {
  return samples(output_of("ffmpeg -v error -i '" + file + "' -ac 1 -ar 8000 -f s16le -"));
}

std::string probe(const std::string& file, const std::string& stream, const std::string& entries) {
  std::string out = output_of("ffprobe -v error -select_streams " + stream + " -count_frames -show_entries stream=" +
                              entries + " -of default=noprint_wrappers=1 '" + file + "'");
  return out;
}

// "key=value" lines as ffprobe writes them (std::regex stays out: the
// sanitized build's compiler warns inside it).
std::string value(const std::string& probed, const std::string& key) {
  size_t at = probed.find(key + "=");
  if (at == std::string::npos || (at > 0 && probed[at - 1] != '\n')) return "";
  at += key.size() + 1;
  return probed.substr(at, probed.find('\n', at) - at);
}

// The film's frames, the render's picture: rgb24 bytes as ffmpeg decodes them.
std::string frame_rgb(const std::string& file, int n) {
  return output_of("ffmpeg -v error -i '" + file + "' -vf 'select=eq(n\\," + std::to_string(n) +
                   ")' -frames:v 1 -f rawvideo -pix_fmt rgb24 -");
}

class Film : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    mp4_ = new std::string(scratch_path("film.mp4"));
    CliResult r = panelhost("film --panel " + panel + " --flight " + flight + " --fps 20 --scale 0.25 -o " + *mp4_);
    status_ = r.status;
    err_ = new std::string(r.err);
  }
  static void TearDownTestSuite() {
    std::remove(mp4_->c_str());
    delete mp4_;
    delete err_;
  }
  static std::string* mp4_;
  static std::string* err_;
  static int status_;
};
std::string* Film::mp4_ = nullptr;
std::string* Film::err_ = nullptr;
int Film::status_ = -1;

TEST_F(Film, HasTheFramesSizeAndSoundTrackOfTheFlight) {
  ASSERT_EQ(status_, 0) << *err_;
  EXPECT_EQ(*err_, "");  // no bar when not on a terminal
  // The picture: 4 s at 20 frames a second, the panel's size at a quarter
  // scale (as panelhost render draws it, made even for the 4:2:0 chroma).
  const std::string png = scratch_path("film_panel.png");
  ASSERT_EQ(panelhost("render --panel " + panel + " --scale 0.25 -o " + png).status, 0);
  const std::string picture = probe(png, "v:0", "width,height");
  std::remove(png.c_str());
  const int w = std::stoi(value(picture, "width")), h = std::stoi(value(picture, "height"));
  const std::string v = probe(*mp4_, "v:0", "codec_name,width,height,nb_read_frames,duration");
  EXPECT_EQ(value(v, "codec_name"), "h264");
  EXPECT_EQ(std::stoi(value(v, "width")), (w + 1) / 2 * 2);
  EXPECT_EQ(std::stoi(value(v, "height")), (h + 1) / 2 * 2);
  EXPECT_EQ(value(v, "nb_read_frames"), "80");
  EXPECT_NEAR(std::stod(value(v, "duration")), 4.0, 1e-6);
  const std::string a = probe(*mp4_, "a:0", "codec_name,sample_rate,channels,duration");
  EXPECT_EQ(value(a, "codec_name"), "aac");
  EXPECT_EQ(value(a, "sample_rate"), "44100");
  EXPECT_EQ(value(a, "channels"), "2");
  EXPECT_NEAR(std::stod(value(a, "duration")), 4.0, 0.05);
}

TEST_F(Film, HoldsTheAvionicsToneWhereTheFlightTurnsTheAvionicsOn) {
  ASSERT_EQ(status_, 0) << *err_;
  const std::vector<int16_t> film = mono_8k(*mp4_);
  const std::vector<int16_t> tone = mono_8k(KV_SIM_DIR "/gauges/KALVER/ap_warn.wav");
  ASSERT_GT(film.size(), 30000u);
  // The first quarter second of the tone, slid along the film: the
  // normalised correlation peaks where the three AVION switches came back on
  // (1.5 s), as the module played the tone at that frame.
  const size_t n = std::min<size_t>(tone.size(), 2000);
  ASSERT_GT(n, 500u);
  double tone_energy = 0;
  for (size_t i = 0; i < n; ++i) tone_energy += double(tone[i]) * tone[i];
  double best = -1;
  size_t best_at = 0;
  for (size_t lag = 0; lag + n <= film.size(); lag += 2) {
    double dot = 0, energy = 0;
    for (size_t i = 0; i < n; ++i) {
      dot += double(film[lag + i]) * tone[i];
      energy += double(film[lag + i]) * film[lag + i];
    }
    if (energy <= 0) continue;
    double c = dot / std::sqrt(energy * tone_energy);
    if (c > best) {
      best = c;
      best_at = lag;
    }
  }
  EXPECT_GT(best, 0.5);
  EXPECT_NEAR(best_at / 8000.0, 1.5, 0.06) << "correlation " << best;
}

TEST_F(Film, AFrameEqualsTheRenderOfTheSameState) {
  // A lossless film, and panelhost render after a scenario that installs the
  // panel's gauges in its order and replays the flight to the same moment:
  // frame 20 stands at 1000 ms.
  const std::string mp4 = scratch_path("film_lossless.mp4");
  CliResult r = panelhost("film --panel " + panel + " --flight " + flight +
                          " --fps 20 --scale 0.25 --lossless --to 1100 -o " + mp4);
  ASSERT_EQ(r.status, 0) << r.err;
  std::ifstream cfg(panel);
  std::string line, installs;
  // gaugeNN=KALVER!NAME, x, y...: the names in the order they are placed, once each.
  while (std::getline(cfg, line)) {
    size_t bang = line.find("=KALVER!");
    if (line.rfind("gauge", 0) != 0 || bang == std::string::npos) continue;
    std::string name = line.substr(bang + 8, line.find(',', bang) - bang - 8);
    if (installs.find(" " + name + " ") == std::string::npos) installs += " " + name + " ";
  }
  const std::string scn = scratch_path("film_state.scn");
  std::ofstream(scn) << "install" << installs << "\nreplay " << flight << " to 1000 every 50\n";
  const std::string png = scratch_path("film_state.png");
  CliResult rr = panelhost("render --panel " + panel + " --scale 0.25 --scenario " + scn + " -o " + png);
  ASSERT_EQ(rr.status, 0) << rr.err;
  const std::string film_frame = frame_rgb(mp4, 20);
  const std::string rendered = frame_rgb(png, 0);
  ASSERT_FALSE(rendered.empty());
  ASSERT_EQ(film_frame.size(), rendered.size());
  size_t differ = 0;
  for (size_t i = 0; i < rendered.size(); ++i) differ += film_frame[i] != rendered[i];
  EXPECT_EQ(differ, 0u);
  // And the frame before it is not the same state: the airspeed needle moved.
  EXPECT_NE(frame_rgb(mp4, 19), rendered);
  for (const std::string& f : {mp4, scn, png}) std::remove(f.c_str());
}

TEST(FilmCli, RefusesBadCommandLines) {
  expect_refusals({
      {"film -o x.mp4", "--flight FILE.csv is required"},
      {"film --flight " + flight, "-o FILE.mp4 or -o FILE.gif is required"},
      {"film --flight " + flight + " -o x.avi", "a film is FILE.mp4 or FILE.gif"},
      {"film --flight " + flight + " -o x.mp4 --fps 0", "--fps expects a whole number from 1 to 60"},
      {"film --flight " + flight + " -o x.mp4 --scale 9", "--scale expects a number from 0.1 to 8"},
      {"film --flight " + flight + " -o x.mp4 --from 3000 --to 1000", "ends the film before it starts"},
      {"film --flight " + flight + " -o x.mp4 --cut 5-1", "a part ends after it starts"},
      {"film --flight " + flight + " -o x.mp4 --cut 1-5,3-9", "the parts follow one another"},
      {"film --flight " + flight + " -o x.gif --lossless", "--lossless is for an MP4 film"},
      {"film --flight " + flight + " -o x.mp4 --systems maybe", "--systems expects on or off"},
      {"film --flight no_such.csv -o x.mp4", "no_such.csv"},
      {"film --flight " + flight + " -o x.mp4 --scal 2", "did you mean \"--scale\""},
      {"view --flight no_such.csv", "no_such.csv: cannot read the flight file"},
  });
}

}  // namespace
