// How every verb of panelhost reads its words: options with their values in
// one word or two, "--" ending them, --module before the verb, the nearest
// known word offered for a mistyped one, and where pictures may be written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

#include "host/cli.h"
#include "host/cli_suggest.h"
#include "host/error.h"
#include "tests/unit/scratch.h"
#include "tests/unit/support.h"

namespace {

TEST(DidYouMean, NearestWordWithinAFewEditsCaseAside) {
  const std::vector<std::string> verbs{"help", "list", "tree", "run", "render", "sounds"};
  const std::vector<std::string> gauges{"OH", "OHB", "GS", "ASI", "SASI", "ND", "NAV", "NAVL"};
  struct Row {
    const char* typed;
    const std::vector<std::string>* among;
    const char* nearest;
  };
  const Row rows[] = {
      {"rendr", &verbs, "render"},    // a letter dropped
      {"rnu", &verbs, "run"},         // two swapped
      {"sound", &verbs, "sounds"},
      {"trees", &verbs, "tree"},
      {"RENDER", &verbs, "render"},   // case alone
      {"nosuch", &verbs, ""},         // nothing near
      {"x", &verbs, ""},              // one letter is no mistyping of anything
      {"asi", &gauges, "ASI"},
      {"SAS", &gauges, "SASI"},
      {"NV", &gauges, "ND"},          // equally near ND and NAV: the first listed
      {"AS", &gauges, "ASI"},         // as near GS, listed first: the same first letter wins
      {"OHBX", &gauges, "OHB"},
      {"QQQ", &gauges, ""},
  };
  for (const Row& r : rows) EXPECT_EQ(nearest_word(r.typed, *r.among), r.nearest) << r.typed;
  EXPECT_EQ(did_you_mean("rendr", verbs), " (did you mean \"render\"?)");
  EXPECT_EQ(did_you_mean("render", verbs), "");
  EXPECT_EQ(did_you_mean(std::string(200, 'a'), verbs), "");
}

TEST(ParseOptions, ValueInOneWordOrTwoAndDoubleDashEndsOptions) {
  const std::vector<OptionSpec> options{{"-o", nullptr, true}, {"--scale", nullptr, true},
                                        {"--verbose", "-v"}};
  ParsedArgs p = parse_options({"A", "--scale=2", "-o", "-", "-v", "--", "--scale", "-B"}, options,
                               "render");
  EXPECT_EQ(p.value("--scale"), "2");
  EXPECT_EQ(p.value("-o"), "-");  // a lone dash is a value, not an option
  EXPECT_TRUE(p.flags.count("--verbose"));
  EXPECT_EQ(p.positional, (Args{"A", "--scale", "-B"}));
  EXPECT_EQ(parse_options({"--scale", "3", "--scale=4"}, options, "render").value("--scale"), "4");
  EXPECT_EQ(parse_options({"--scale", "--"}, options, "render").value("--scale"), "--");

  struct Refusal {
    Args args;
    const char* says;
  };
  const Refusal refusals[] = {
      {{"--scal", "2"}, "unknown option \"--scal\" (did you mean \"--scale\"?)"},
      {{"--frob"}, "unknown option \"--frob\" (try panelhost render --help)"},
      {{"--verbose=1"}, "--verbose takes no value"},
      {{"-o"}, "-o needs a value"},
      {{"--scale"}, "--scale needs a value"},
      {{"--scale="}, "--scale needs a value"},
      {{"-o=x.png"}, "unknown option \"-o=x.png\" (try panelhost render --help)"},  // short options take their value apart
  };
  for (const Refusal& r : refusals) {
    try {
      parse_options(r.args, options, "render");
      ADD_FAILURE() << r.says;
    } catch (const HostError& e) {
      EXPECT_EQ(std::string(e.what()), r.says);
    }
  }
}

TEST(ModuleOption, EitherFormAndNotAfterDoubleDash) {
  Args a{"x", "--module=m.gau", "y"};
  EXPECT_EQ(take_module_option(a), "m.gau");
  EXPECT_EQ(a, (Args{"x", "y"}));
  Args twice{"--module=a.gau", "--module", "b.gau"};
  EXPECT_EQ(take_module_option(twice), "b.gau");  // the last given
  EXPECT_TRUE(twice.empty());
  Args b{"--", "--module", "m.gau"};
  EXPECT_NE(take_module_option(b), "m.gau");
  EXPECT_EQ(b.size(), 3u);
  EXPECT_FALSE(wants_help({"--", "--help"}));
  EXPECT_TRUE(wants_help({"x", "-h"}));
}

// Width and height from PNG bytes, or 0 by 0.
std::pair<uint32_t, uint32_t> png_size(const std::string& bytes) {
  if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
  auto be = [&](size_t at) {
    auto u = [&](size_t i) { return uint32_t(static_cast<unsigned char>(bytes[at + i])); };
    return u(0) << 24 | u(1) << 16 | u(2) << 8 | u(3);
  };
  return {be(16), be(20)};
}

TEST(CommandLine, MistypedWordsGetTheNearestKnownOne) {
  expect_refusals({
      {"rendr ASI -o x.png", "unknown verb \"rendr\" (did you mean \"render\"?)"},
      {"help tre", "unknown verb \"tre\" (did you mean \"tree\"?)"},
      {"--modul x.gau list", "unknown option \"--modul\" before the verb (did you mean \"--module\"?)"},
      {"render ASI --scal 2 -o x.png", "unknown option \"--scal\" (did you mean \"--scale\"?)"},
      {"render ASI --show-rect -o x.png", "(did you mean \"--show-rects\"?)"},
      {"sounds --no-windw", "(did you mean \"--no-window\"?)"},
      {"--module", "--module needs a file name"},
  });
}

// A mistyped gauge, scenario command, token, element or rectangle name is
// refused with the nearest known one, wherever it is typed.
TEST(CommandLine, MistypedNamesInScenariosAndPanelsGetTheNearestKnownOne) {
  struct Row {
    const char* scenario;
    const char* says;
  };
  const Row rows[] = {
      {"install OH ASl\n", ":1: expected a gauge of the catalogue, got \"ASl\" (did you mean \"ASI\"?)"},
      {"install OH\nclik OH 1\n", ":2: expected a command (install, "},
      {"install OH\nclik OH 1\n", "got \"clik\" (did you mean \"click\"?)"},
      {"expect fram OH#1 1\n", "after \"expect\", got \"fram\" (did you mean \"frame\"?)"},
      {"var ground_sped_mps = 3\n", "got \"ground_sped_mps\" (did you mean \"ground_speed_mps\"?)"},
      {"var no_such_token_at_all = 3\n", "(docs/host-variables.md lists the tokens)"},
      {"install OH\nclick OH l_btt\n", "got \"l_btt\" (did you mean \"l_bat\"?)"},
      {"install OH\nexpect frame OH#l_bat_lmp 1\n", "(did you mean \"l_bat_lamp\"?)"},
      {"expect key heading_bug_in 1\n", "got \"heading_bug_in\" (did you mean \"heading_bug_inc\"?)"},
  };
  std::vector<CliRefusal> refusals;
  int n = 0;
  for (const Row& r : rows) {
    const std::string path = scratch_path("typo" + std::to_string(n++) + ".scn");
    std::ofstream(path) << r.scenario;
    refusals.push_back({"run " + path, r.says});
  }
  const std::string cfg = scratch_path("typo.cfg");
  std::ofstream(cfg) << "[Window00]\nsize_mm=100,100\ngauge00=KALVER!NDD, 0,0\n";
  refusals.push_back({"render --panel " + cfg + " -o x.png",
                      ":3: unknown gauge \"NDD\" (the module has no gauge of that name; did you "
                      "mean \"ND\"?)"});
  refusals.push_back({"tree OHH", "unknown gauge \"OHH\" (did you mean \"OH\"?)"});
  refusals.push_back({"render sasi -o x.png", "unknown gauge \"sasi\" (did you mean \"SASI\"?)"});
  expect_refusals(refusals);
}

// The Windows build handed to the native host is named for what it is.
TEST(CommandLine, WindowsModuleIsNamedAsTheWindowsBuild) {
  const std::string dll = scratch_path("windows.gau");
  std::ofstream(dll, std::ios::binary) << "MZ\x90" << std::string(200, '\0');
  expect_refusals({
      {"list --module " + dll, dll + ": this is the Windows build of the module"},
      {"--module " + dll + " tree ASI", "this panelhost loads the native build's"},
  });
}

TEST(CommandLine, OptionsInEitherFormAndModuleBeforeTheVerb) {
  const std::string png = scratch_path("cli_asi.png");
  for (const std::string& args :
       {"render ASI --scale=2 -o " + png, "render --scale 2 -o " + png + " ASI",
        "--module gauges/KALVER.gau render -o " + png + " --scale 2 -- ASI",
        "--module=gauges/KALVER.gau render ASI --scale=2 --module=gauges/KALVER.gau -o " + png}) {
    std::remove(png.c_str());
    CliResult r = panelhost(args);
    EXPECT_EQ(r.status, 0) << args << ": " << r.err;
    std::FILE* f = std::fopen(png.c_str(), "rb");
    ASSERT_NE(f, nullptr) << args;
    std::string bytes(24, '\0');
    EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), f), bytes.size());
    std::fclose(f);
    EXPECT_EQ(png_size(bytes), (std::pair<uint32_t, uint32_t>{380, 380})) << args;
  }
  CliResult list = panelhost("--module gauges/KALVER.gau list");
  EXPECT_EQ(list.status, 0) << list.err;
  EXPECT_EQ(list.out, panelhost("list").out);
  EXPECT_EQ(panelhost("--module /nonexistent.gau list").err,
            "panelhost list: /nonexistent.gau: no such module file\n");
  // After "--" a word is a gauge name even when it looks like an option.
  CliResult dashed = panelhost("render -o " + png + " -- --scale");
  EXPECT_EQ(dashed.status, 2);
  EXPECT_NE(dashed.err.find("unknown gauge \"--scale\""), std::string::npos) << dashed.err;
}

// run, tree and list read their words as render does: a file whose name
// starts with a dash is taken after "--", an option's value after "=".
TEST(CommandLine, EveryVerbTakesDoubleDashAndInlineValues) {
  const std::string dashed = "-dashed-" + std::to_string(getpid()) + ".scn";
  const std::string in_sim = KV_SIM_DIR "/" + dashed;
  std::ofstream(in_sim) << "install ASI\nframe\n";
  const std::string trace = scratch_path("dashed.jsonl");
  CliResult r = panelhost("run --trace=" + trace + " -v -- " + dashed);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find(dashed + ": 0 passed, 0 failed"), std::string::npos) << r.out;
  std::FILE* f = std::fopen(trace.c_str(), "rb");
  EXPECT_NE(f, nullptr) << "no trace written";
  if (f != nullptr) std::fclose(f);
  expect_refusals({
      {"run " + dashed, "unknown option \"" + dashed + "\""},
      {"run --trace= " + dashed, "--trace needs a file name (FILE.jsonl)"},
      {"run --verbos x.scn", "(did you mean \"--verbose\"?)"},
      {"tree --modul=x OH", "(did you mean \"--module\"?)"},
      {"list -- extra", "list takes no arguments, got \"extra\""},
  });
  std::remove(in_sim.c_str());
  EXPECT_EQ(panelhost("tree -- OH").out, panelhost("tree OH").out);
  EXPECT_EQ(panelhost("tree --module=gauges/KALVER.gau OH").status, 0);
}

TEST(RenderCommand, PictureToStandardOutputAndOnlyPngFileNames) {
  CliResult r = panelhost("render ASI -o -");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(png_size(r.out), (std::pair<uint32_t, uint32_t>{190, 190}));
  CliResult sheet = panelhost("render --panel " KV_SOURCE_DIR "/share/panel.cfg --scale 0.2 -o -");
  EXPECT_EQ(sheet.status, 0) << sheet.err;
  EXPECT_GT(png_size(sheet.out).first, 0u);

  const std::string jpg = scratch_path("asi.jpg");
  expect_refusals({
      {"render ASI -o " + jpg, "only PNG pictures are written; name the file FILE.png, not .jpg"},
      {"render ASI -o " + scratch_path("asi"), "only PNG pictures are written"},
      {"render ASI -o " + scratch_path("a.png.bmp"), "not .bmp"},
      {"render ASI -o - >/dev/full",
       "standard output: cannot write the PNG file (no space left on the device)"},
  });
  EXPECT_NE(access(jpg.c_str(), F_OK), 0) << "a refused picture is not written";
  EXPECT_EQ(panelhost("render ASI -o " + scratch_path("UPPER.PNG")).status, 0);
}

}  // namespace

namespace {

// `sox FILE -n stat`'s sample count, or -1 when sox cannot read the file.
long sox_samples(const std::string& path) {
  CliResult r = run_shell("sox '" + path + "' -n stat 2>&1");
  size_t at = r.out.find("Samples read:");
  if (r.status != 0 || at == std::string::npos) return -1;
  return std::stol(r.out.substr(at + 13));
}

// Every voice leaves as plain PCM that a common tool reads, the two voices
// whose files are MPEG layer 3 inside WAV (which sox refuses) among them;
// their size is the converted size the listing shows.
TEST(SoundsExport, EveryVoiceAsPlainPcmThatSoxReads) {
  const std::string dir = scratch_path("voices");
  CliResult r = panelhost("sounds --export " + dir);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(sox_samples(KV_SIM_DIR "/gauges/KALVER/alt.wav"), -1);
  int checked = 0;
  for (const char* voice : {"fan", "dc_gen", "ap_warn", "cs", "pullup", "terrain", "too_low_terrain",
                            "too_low_gear", "too_low_flap", "sink_rate", "glide_slope", "tcas", "alt"}) {
    // The listing's row: "alt   gauges\KALVER\alt.wav   MPEG layer 3 ...  40320  ready".
    size_t row = r.out.find("\n" + std::string(voice) + " ");
    ASSERT_NE(row, std::string::npos) << voice;
    std::string line = r.out.substr(row + 1, r.out.find('\n', row + 1) - row - 1);
    size_t ready = line.rfind("  ready");
    ASSERT_NE(ready, std::string::npos) << line;
    long bytes = std::stol(line.substr(line.rfind(' ', ready - 1) + 1));
    // Samples over all channels, two bytes each.
    EXPECT_EQ(sox_samples(dir + "/" + voice + ".wav"), bytes / 2) << voice;
    ++checked;
  }
  EXPECT_EQ(checked, 13);
  // A simulator folder holding one wave file: that voice is written, the
  // twelve others are named, and the status says not all were.
  const std::string sim = scratch_path("one_voice_sim");
  const std::string copy = "mkdir -p " + sim + "/gauges/KALVER && cp " KV_SIM_DIR
                           "/gauges/KALVER.gau " + sim + "/gauges/ && cp " KV_SIM_DIR
                           "/gauges/KALVER/FAN.wav " + sim + "/gauges/KALVER/";
  ASSERT_EQ(std::system(copy.c_str()), 0);
  CliResult one = panelhost("sounds --module " + sim + "/gauges/KALVER.gau --export " + sim + "/out");
  EXPECT_EQ(one.status, 1) << one.err;
  EXPECT_EQ(std::count(one.err.begin(), one.err.end(), '\n'), 12) << one.err;
  EXPECT_NE(one.err.find("panelhost sounds: alt is not ready, not exported\n"), std::string::npos);
  EXPECT_EQ(sox_samples(sim + "/out/fan.wav"), 22050);
  EXPECT_EQ(sox_samples(sim + "/out/alt.wav"), -1);

  expect_refusals({
      {"sounds --no-window --export " + dir, "--export needs the sound device"},
      {"sounds --export", "--export needs a value"},
      {"sounds --export /dev/null/voices", "/dev/null/voices: cannot make the folder for --export"},
      {"sounds extra", "unknown argument \"extra\""},
  });
}

}  // namespace
