/*
 * Runs shell commands for the tests and gathers their status and output, and answers the panel
 * services that module code calls. The services are plain functions without an object argument, so
 * they find the live RecordingHost through one file-level pointer, which its constructor sets and
 * its destructor clears. The constructor also puts its own function table in the module's import
 * table, so a RecordingHost must exist before the module calls a service and must outlive those
 * calls.
 */
#include "tests/unit/support.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "frame/catalogue.h"
#include "host/host.h"
#include "tests/unit/scratch.h"

CliResult run_shell(const std::string& command) {
  CliResult r;
  FILE* p = popen(command.c_str(), "r");
  if (p == nullptr) return r;
  char buf[65536];
  while (size_t n = fread(buf, 1, sizeof buf, p)) r.out.append(buf, n);
  // The pipe has been read to its end by now, so the command cannot sit blocked on a full pipe
  // while pclose waits for it.
  int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

CliResult panelhost(const std::string& args, const std::string& shell_prefix) {
  // popen hands back standard output alone, so the error stream goes through a scratch file, read
  // after the run and then removed.
  const std::string err_file = scratch_path("panelhost_err.txt");
  // A panelhost that blocks (on a FIFO, say) fails its test instead of
  // holding up the suite.
  std::string cmd = "cd " KV_SIM_DIR " && " + shell_prefix + "timeout -k 5 120 " KV_PANELHOST " " +
                    args + " 2>" + err_file;
  CliResult r = run_shell(cmd);
  std::ifstream e(err_file);
  std::stringstream err;
  err << e.rdbuf();
  r.err = err.str();
  std::remove(err_file.c_str());
  return r;
}

void expect_refusals(const std::vector<CliRefusal>& rows) {
  for (const CliRefusal& r : rows) {
    CliResult run = panelhost(r.args);
    EXPECT_EQ(run.status, 2) << r.args;
    EXPECT_NE(run.err.find(r.says), std::string::npos) << r.args << ": " << run.err;
    // Counting newlines means the one line must also end in a newline: a message without one
    // counts as 0 and fails.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << r.args << ": " << run.err;
  }
}

namespace {

RecordingHost* recording = nullptr;

uint32_t record_list(int slot, Element* e, uint32_t v) {
  if (recording) recording->list_calls.push_back({slot, e, v});
  return 0xDEAD;  // the module ignores what a list service answers
}
uint32_t KV_CALL list_query(Element* e) { return record_list(24, e, 0); }
uint32_t KV_CALL list_install(Element* e, uint32_t v) { return record_list(25, e, v); }
uint32_t KV_CALL list_initialize(Element* e) { return record_list(26, e, 0); }
uint32_t KV_CALL list_update(Element* e) { return record_list(27, e, 0); }
uint32_t KV_CALL list_generate(Element* e, uint32_t v) { return record_list(28, e, v); }
uint32_t KV_CALL list_plot(Element* e) { return record_list(29, e, 0); }
uint32_t KV_CALL list_kill(Element* e) { return record_list(31, e, 0); }

void KV_CALL send_key(uint32_t event, int32_t value) {
  if (recording) recording->keys.emplace_back(event, value);
}
// Callers check `recording` first; it is dereferenced here without a test.
void fill(HostVariable* v) {
  auto it = recording->values.find(v->token);
  v->current = it == recording->values.end() ? 0.0 : it->second;
}
void KV_CALL register_slot(HostVariable* v) {
  if (!recording) return;
  recording->registered.push_back(v->token);
  fill(v);
}
void KV_CALL refresh_slot(HostVariable* v) {
  if (!recording) return;
  recording->refreshed.push_back(v->token);
  fill(v);
}

}  // namespace

RecordingHost::RecordingHost() {
  table_.list_query = list_query;
  table_.list_install = list_install;
  table_.list_initialize = list_initialize;
  table_.list_update = list_update;
  table_.list_generate = list_generate;
  table_.list_plot = list_plot;
  table_.list_kill = list_kill;
  table_.send_key_event = send_key;
  table_.register_variable = register_slot;
  table_.refresh_variable = refresh_slot;
  recording = this;
  ImportTable.panels.address = &table_;
}

RecordingHost::~RecordingHost() {
  // Null again, since table_ goes away with this object.
  ImportTable.panels.address = nullptr;
  if (recording == this) recording = nullptr;
}

void RecordingHost::clear() {
  keys.clear();
  registered.clear();
  refreshed.clear();
  list_calls.clear();
}

std::vector<Element*> gauge_elements(const GaugeHeader& g) {
  std::vector<Element*> out;
  for (auto [e, depth] : drawing_order(&g)) out.push_back(e);
  return out;
}
