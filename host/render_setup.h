// What the drawing verbs (render, film, doc, view) set up alike before they
// draw: the bitmaps, and a scenario run on the host first.
#pragma once

#include <string>

#include "resources/pack.h"

class Host;

// The pack given with --pack, or with none (empty) KALVER.pack beside the
// module. Throws HostError as load_pack does.
ResourcePack load_pack_option(const std::string& module_path, const std::string& pack_file);

// A scenario file read, checked against the host's module and its lines run
// on the host, its failures reported on standard output; false when an
// expectation failed. Throws HostError for a file that cannot be read or
// checked.
bool run_scenario_file(Host& host, const std::string& path);
