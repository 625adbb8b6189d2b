// Flight files: what the CSV reader refuses, how a column reads between its
// samples, and the player's clicks and variables on a real host.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "frame/tokens.h"
#include "host/error.h"
#include "host/flight.h"
#include "host/host.h"
#include "host/module.h"

namespace {

struct Refusal {
  const char* text;
  const char* says;
};

TEST(FlightFile, RefusesWhatDoesNotFitWithItsLine) {
  const Refusal rows[] = {
      {"", "t.csv:0: expected a header"},
      {"# only a comment\n", "expected a header"},
      {"time,on_ground\n", "t.csv:1: expected the header's first column \"time_ms\", got \"time\""},
      {"time_ms,no_such_token\n", "t.csv:1: expected a host variable's token name"},
      {"time_ms,0\n", "expected a host variable's token (0x3c) or name"},
      {"time_ms,on_ground,0x3c\n", "expected each token once in the header, got \"0x3c\""},
      {"time_ms,on_ground:smooth\n", "expected \":step\" or \":linear\""},
      {"time_ms,on_ground\n-5,1\n", "t.csv:2: expected a time in milliseconds"},
      {"time_ms,on_ground\n4294967296,1\n", "expected a time in milliseconds"},
      {"time_ms,on_ground\n100,1\n50,0\n", "t.csv:3: expected a time at or after the row before's 100 ms"},
      {"time_ms,on_ground\n0,1,2\n", "expected at most 2 cells as the header has, got 3"},
      {"time_ms,on_ground\n0,yes\n", "expected a number or an empty cell under \"on_ground\", got \"yes\""},
      {"time_ms,on_ground\n0,click,OH\n", "expected a click row TIME,click,GAUGE,RECT[,X,Y]"},
      {"time_ms,on_ground\n0,click,OH,l-bat\n", "expected a child rectangle index or name"},
      {"time_ms,on_ground\n0,click,OH,0,x,1\n", "expected a point's x"},
  };
  for (const Refusal& r : rows) {
    try {
      parse_flight(r.text, "t.csv");
      ADD_FAILURE() << "accepted: " << r.text;
    } catch (const HostError& e) {
      EXPECT_NE(std::string(e.what()).find(r.says), std::string::npos)
          << r.text << "\nsaid: " << e.what();
    }
  }
}

TEST(FlightFile, ColumnsInterpolateOrStepBetweenTheirOwnSamples) {
  // Empty cells hold no sample; flags and integer tokens step, others are
  // linear unless told; before the first sample and after the last the
  // column holds.
  Flight f = parse_flight(
      "\xEF\xBB\xBF# a comment\r\n"
      "time_ms, indicated_airspeed_kt, on_ground, com_mhz_bcd, tok_altitude_m:step, 0x3b:linear\r\n"
      "1000,100,1,0x1830,10,\r\n"
      "2000,,,,,90\r\n"
      "3000,200,0,0x1835,20,180\r\n"
      "3000,click,OH,l_bat,3,4\r\n",
      "t.csv");
  ASSERT_EQ(f.columns.size(), 5u);
  EXPECT_EQ(f.first_ms, 1000u);
  EXPECT_EQ(f.last_ms, 3000u);
  struct Case {
    size_t column;
    double t;
    double want;
  } cases[] = {
      {0, 0, 100},    {0, 1000, 100}, {0, 1500, 125}, {0, 2000, 150}, {0, 2999, 199.95},
      {0, 3000, 200}, {0, 9000, 200},  // airspeed: linear over the empty cell
      {1, 2999, 1},   {1, 3000, 0},    // on_ground: a flag steps
      {2, 2500, 0x1830}, {2, 3000, 0x1835},  // an integer token steps
      {3, 2500, 10},  {3, 3000, 20},   // :step
      {4, 1000, 90},  {4, 2500, 135},  // :linear, first sampled at 2000
  };
  for (const Case& c : cases) {
    std::optional<double> v = f.columns[c.column].at(c.t);
    ASSERT_TRUE(v.has_value());
    EXPECT_NEAR(*v, c.want, 1e-9) << f.columns[c.column].header << " at " << c.t;
  }
  EXPECT_EQ(f.columns[4].token, 0x3bu);
  ASSERT_EQ(f.clicks.size(), 1u);
  EXPECT_EQ(f.clicks[0].gauge, "OH");
  EXPECT_EQ(f.clicks[0].rect, "l_bat");
  EXPECT_EQ(f.clicks[0].x, 3);
  EXPECT_EQ(f.clicks[0].y, 4);
  EXPECT_EQ(f.clicks[0].line, 6);
}

TEST(FlightFile, ClicksAreCheckedAgainstTheModule) {
  LoadedModule module(KV_MODULE_PATH);
  const Refusal rows[] = {
      {"time_ms\n0,click,NOPE,0\n", "t.csv:2: expected a gauge of the catalogue, got \"NOPE\""},
      {"time_ms\n0,click,OH,no_such\n", "expected a child rectangle name of OH"},
      {"time_ms\n0,click,OH,99\n", "expected a child rectangle of OH (it has"},
      {"time_ms\n0,click,OH,l_bat,41,0\n", "expected a point inside the 41 by 45 box"},
  };
  for (const Refusal& r : rows) {
    Flight f = parse_flight(r.text, "t.csv");
    try {
      check_flight(f, module);
      ADD_FAILURE() << "accepted: " << r.text;
    } catch (const HostError& e) {
      EXPECT_NE(std::string(e.what()).find(r.says), std::string::npos) << e.what();
    }
  }
  EXPECT_NO_THROW(check_flight(parse_flight("time_ms\n0,click,OH,1,40,44\n", "t.csv"), module));
}

// The left battery lamp's switch, as the OH gauge draws it.
std::optional<uint32_t> l_bat_frame(Host& host) {
  return host.installed("OH")->views[6].frame;  // OH#6 l_bat
}

TEST(FlightPlayer, ClicksAtTheirTimeAndVariablesWhenTheFlightMovesThem) {
  Flight f = parse_flight(
      "time_ms,indicated_airspeed_kt\n"
      "0,0\n"
      "500,click,OH,l_bat\n"
      "1000,100\n"
      "1500,click,NAV,0\n"  // NAV is not installed: passed over
      "2000,100\n",
      "t.csv");
  Host host(KV_MODULE_PATH);
  host.install("OH");
  FlightPlayer p(host, f);
  const uint32_t clock0 = host.clock_ms();
  p.start(0);
  p.frame_at(0);
  EXPECT_EQ(l_bat_frame(host), 1u);  // the battery switch stands on at load
  p.frame_at(450);
  EXPECT_EQ(l_bat_frame(host), 1u);
  EXPECT_NEAR(host.variables().get(tok_indicated_airspeed_kt), 45, 1e-9);
  p.frame_at(500);
  EXPECT_EQ(l_bat_frame(host), 0u);  // clicked off at 500 ms, before that frame
  EXPECT_EQ(host.clock_ms(), clock0 + 500);
  // While the flight holds a value, what else set the variable stays.
  p.frame_at(1000);
  host.variables().set(tok_indicated_airspeed_kt, 7);
  p.frame_at(1600);
  EXPECT_EQ(host.variables().get(tok_indicated_airspeed_kt), 7);
  EXPECT_EQ(p.clicks_passed_over(), 1u);
  // A jump makes the clicks skipped over and moves the clock by the time.
  p.seek(2000);
  EXPECT_EQ(host.clock_ms(), clock0 + 2000);
}

TEST(FlightPlayer, TakingUpAFlightMidwayMakesTheEarlierClicksFirst) {
  Flight f = parse_flight("time_ms,on_ground\n0,1\n500,click,OH,l_bat\n3000,0\n", "t.csv");
  Host host(KV_MODULE_PATH);
  host.install("OH");
  FlightPlayer p(host, f);
  p.start(2000);
  EXPECT_EQ(host.variables().get(tok_on_ground), 1);
  p.frame_at(2000);
  EXPECT_EQ(l_bat_frame(host), 0u);
  p.frame_at(3000);
  EXPECT_EQ(host.variables().get(tok_on_ground), 0);
}

}  // namespace

#include "tests/unit/scratch.h"
#include "tests/unit/support.h"

namespace {

// The scenario command: refused lines name the scenario's line, or the flight
// file's line for what is wrong in it, and nothing runs.
TEST(ReplayCommand, RefusesBeforeAnythingRuns) {
  const std::string csv = scratch_path("replay.csv");
  const std::string bad = scratch_path("replay_bad.csv");
  std::ofstream(csv) << "time_ms,on_ground\n0,1\n1000,click,OH,l_bat\n2000,0\n";
  std::ofstream(bad) << "time_ms,on_ground\n0,1\n0,click,OH,no_such\n";
  struct Row {
    std::string line;
    std::string says;
  } rows[] = {
      {"replay", "t.scn:2: expected a flight file FILE.csv, got end of line"},
      {"replay " + csv + " from 3000 to 1000", "t.scn:2: expected \"to\" at or after 3000 ms, got 1000"},
      {"replay " + csv + " every 0", "expected milliseconds between frames, 1 to 60000, got \"0\""},
      {"replay " + csv + " at 5", "expected \"from MS\", \"to MS\" or \"every MS\", got \"at\""},
      {"replay no_such.csv", "t.scn:2: no_such.csv: cannot read the flight file"},
      {"replay " + bad, "t.scn:2: " + bad + ":3: expected a child rectangle name of OH"},
  };
  const std::string scn = scratch_path("t.scn");
  for (const Row& r : rows) {
    std::ofstream(scn) << "install OH\n" << r.line << "\n";
    CliResult run = panelhost("run " + scn);
    EXPECT_EQ(run.status, 2) << r.line;
    EXPECT_NE(run.err.find(r.says), std::string::npos) << r.line << "\nsaid: " << run.err;
  }
  // And one that runs: from 1000 the click at 1000 is the frame's, the switch
  // goes off; every 500 ms through 2000.
  std::ofstream(scn) << "install OH\nreplay " << csv << " from 1000 every 500\n"
                     << "expect frame OH#l_bat 0\n";
  CliResult run = panelhost("run --trace " + scratch_path("replay.jsonl") + " " + scn);
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  std::ifstream trace(scratch_path("replay.jsonl"));
  std::string line;
  std::vector<std::string> clocks;
  while (std::getline(trace, line))
    if (line.find("\"type\":\"frame\"") != std::string::npos)
      clocks.push_back(line.substr(line.find("\"clock_ms\":") + 11, 6));
  EXPECT_EQ(clocks, (std::vector<std::string>{"100000", "100500", "101000"}));
  for (const std::string& f : {csv, bad, scn, scratch_path("replay.jsonl")}) std::remove(f.c_str());
}

}  // namespace
