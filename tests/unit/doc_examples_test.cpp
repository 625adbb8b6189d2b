// The scenario examples of docs/*.md, run as written. A fenced block tagged
// `scn` is a whole scenario file, named by its first line (`# NAME.scn`). If
// the next fenced block, with nothing but white space between, is tagged
// `console` and opens with `$ panelhost ...`, that command is run in a folder
// holding the file and must print exactly the lines shown; otherwise
// `panelhost run NAME.scn` must pass every expectation. A block that reads as
// scenario lines but is not tagged `scn` would escape the test: it fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/scenario.h"
#include "tests/unit/scratch.h"
#include "tests/unit/support.h"

namespace {

struct Block {
  std::string file;  // the page
  int line = 0;      // the line of its opening fence
  std::string info;  // the tag after the fence
  std::vector<std::string> lines;
  bool follows_previous = false;  // only white space since the previous block
};

// The fenced blocks of a page, with their indentation (a block inside a list
// item) taken off.
std::vector<Block> blocks_of(const std::string& path) {
  std::ifstream in(path);
  std::vector<Block> out;
  std::string line;
  int number = 0;
  bool inside = false;
  bool only_space = false;
  size_t indent = 0;
  Block b;
  while (std::getline(in, line)) {
    ++number;
    size_t first = line.find_first_not_of(' ');
    bool fence = first != std::string::npos && line.compare(first, 3, "```") == 0;
    if (!inside && fence) {
      b = Block{path, number, line.substr(first + 3), {}, only_space && !out.empty()};
      indent = first;
      inside = true;
    } else if (inside && fence) {
      out.push_back(b);
      inside = false;
      only_space = true;
    } else if (inside) {
      b.lines.push_back(line.size() >= indent ? line.substr(indent) : std::string());
    } else if (first != std::string::npos) {
      only_space = false;
    }
  }
  return out;
}

// The first word of each line that is neither blank nor a comment opens a
// scenario command.
bool reads_as_scenario(const Block& b) {
  bool any = false;
  for (const std::string& l : b.lines) {
    auto words = split_line(l);
    if (words.empty()) continue;
    bool command = false;
    for (const CommandRow& c : scenario_commands()) {
      std::string first = c.words;
      first = first.substr(0, first.find(' '));
      command = command || words[0].text == first;
    }
    if (!command) return false;
    any = true;
  }
  return any;
}

struct Ran {
  int status = -1;
  std::string out;  // the standard and error output together
};

Ran run_in(const std::string& folder, const std::string& args) {
  std::string cmd =
      "cd '" + folder + "' && timeout -k 5 120 " KV_PANELHOST " " + args + " 2>&1";
  CliResult r = run_shell(cmd);
  return {r.status, r.out};
}

std::vector<std::string> pages() {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(std::string(KV_SOURCE_DIR) + "/docs"))
    if (e.path().extension() == ".md") out.push_back(e.path().string());
  std::sort(out.begin(), out.end());
  return out;
}

TEST(DocExamples, EveryScenarioExampleRunsWithItsShownOutput) {
  int examples = 0;
  for (const std::string& page : pages()) {
    std::vector<Block> blocks = blocks_of(page);
    for (size_t i = 0; i < blocks.size(); ++i) {
      const Block& b = blocks[i];
      const std::string where = page + ":" + std::to_string(b.line);
      if (b.info != "scn") {
        EXPECT_FALSE(b.info.empty() && reads_as_scenario(b))
            << where << ": a scenario example not tagged scn escapes this test";
        continue;
      }
      ++examples;
      ASSERT_FALSE(b.lines.empty()) << where;
      const std::string& head = b.lines[0];
      ASSERT_TRUE(head.size() > 6 && head.rfind("# ", 0) == 0 &&
                  head.compare(head.size() - 4, 4, ".scn") == 0)
          << where << ": an example opens with its file name, \"# NAME.scn\"";
      const std::string name = head.substr(2);
      const std::string folder = scratch_dir() + "/doc-" + std::to_string(examples);
      std::filesystem::create_directories(folder);
      {
        std::ofstream out(folder + "/" + name);
        for (const std::string& l : b.lines) out << l << "\n";
      }
      const Block* shown = nullptr;
      if (i + 1 < blocks.size() && blocks[i + 1].info == "console" &&
          blocks[i + 1].follows_previous && !blocks[i + 1].lines.empty() &&
          blocks[i + 1].lines[0].rfind("$ panelhost ", 0) == 0)
        shown = &blocks[i + 1];
      if (shown == nullptr) {
        Ran r = run_in(folder, "run " + name);
        EXPECT_EQ(r.status, 0) << where << ": every expectation should pass\n" << r.out;
        EXPECT_NE(r.out.find(" passed, 0 failed\n"), std::string::npos) << where << "\n" << r.out;
        continue;
      }
      std::string want;
      for (size_t k = 1; k < shown->lines.size(); ++k) want += shown->lines[k] + "\n";
      Ran r = run_in(folder, shown->lines[0].substr(std::string("$ panelhost ").size()));
      EXPECT_EQ(r.out, want) << where << ": the output shown at " << shown->line;
      ++i;  // the output block is this example's
    }
  }
  EXPECT_GT(examples, 0) << "no scn example found in docs/";
}

}  // namespace
