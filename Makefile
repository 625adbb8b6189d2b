# Two commands for a fresh Debian machine:
#   make run   builds the module and the host, and shows the panel
#   make test  builds everything and runs every test (also under ASan/UBSan,
#              and the Windows module under Wine)
BUILD ?= build
ASAN_BUILD ?= build-asan
WIN32_BUILD ?= build-win32
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all deps build build-asan build-win32 run test test-native test-asan test-wine bench clean fuzz

all: build

deps:
	@tools/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

build-asan: deps
	@cmake -S . -B $(ASAN_BUILD) $(CMAKE_FLAGS) -DKV_SANITIZE=ON >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)

# The 32-bit Windows module and host, with the artwork and wave files the
# native build generated.
build-win32: build
	@cmake -S . -B $(WIN32_BUILD) $(CMAKE_FLAGS) --toolchain cmake/mingw-i686.cmake \
	  -DKV_NATIVE_BUILD=$(abspath $(BUILD)) >/dev/null
	@cmake --build $(WIN32_BUILD) -j $(JOBS)

# The film make run writes: the demo flight's best moments (docs/flight.md):
# external power, avionics and the engine 1 start; the take-off; the
# radio changes in the cruise; the glide-slope call-out; the decision height
# and the touch-down: 3 minutes.
FLIGHT_CUT ?= 10000-56000,188000-238000,558000-588000,1100000-1120000,1170000-1204000

run: build
	cd $(BUILD)/sim && ./panelhost list && ./panelhost tree OH
	@mkdir -p $(BUILD)/out
	$(BUILD)/sim/panelhost render --panel share/panel.cfg -o $(BUILD)/out/panel.png
	@$(BUILD)/sim/panelhost doc -o $(BUILD)/out/catalogue --panel share/panel.cfg \
	  --scenarios tests/scenarios >/dev/null
	@echo "the gauge catalogue: $(abspath $(BUILD))/out/catalogue/index.html"
	$(BUILD)/sim/panelhost film --panel share/panel.cfg --flight $(BUILD)/sim/flights/demo.csv \
	  --scale 0.5 --cut $(FLIGHT_CUT) -o $(BUILD)/out/flight.mp4
	@echo "the demo flight's film, 3 min with sound (docs/flight.md): $(abspath $(BUILD))/out/flight.mp4"
	@# Last, the cockpit in a window when there is a display to show it on.
	@if [ -n "$$DISPLAY" ] && $(BUILD)/sim/panelhost view --check 2>/dev/null; then \
	  echo "opening the cockpit: $(BUILD)/sim/panelhost view (docs/view.md; Esc quits)"; \
	  $(BUILD)/sim/panelhost view --panel share/panel.cfg; \
	else \
	  echo "no display here; on a desktop, $(abspath $(BUILD))/sim/panelhost view opens the cockpit in a window (docs/view.md)"; \
	fi

test-native: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) -LE wine

test-asan: build-asan
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# The Wine suite (tests/wine/) runs from the native build, pointed at the
# Windows build; its checks share one Wine prefix and run one at a time.
test-wine: build-win32
	@cmake -S . -B $(BUILD) -DKV_WIN32_BUILD=$(abspath $(WIN32_BUILD)) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target wine_check
	ctest --test-dir $(BUILD) --output-on-failure -L wine

# The Wine suite last, after the native tests have used the native build.
# Every run, passed or failed, appends its wall time from start to end to
# $(BUILD)/make-test-times.txt: one line of the start (UTC), the seconds, the
# outcome, whether the three build folders were fresh, the machine (name,
# cores, processor), the jobs, the commit and where it ran;
# docs/performance.md shows the latest passed run (make bench).
# A dry run (make -n) records nothing.
TEST_TIMES = $(BUILD)/make-test-times.txt
TEST_DRY_RUN = $(findstring n,$(firstword -$(MAKEFLAGS)))
test:
	@start=$$(date +%s); started=$$(date -u +%Y-%m-%dT%H:%M:%SZ); builds=fresh; \
	for b in $(BUILD) $(ASAN_BUILD) $(WIN32_BUILD); do [ ! -f $$b/CMakeCache.txt ] || builds=incremental; done; \
	$(MAKE) --no-print-directory test-native test-asan && \
	  $(MAKE) --no-print-directory test-wine; status=$$?; \
	end=$$(date +%s); outcome=passed; [ $$status = 0 ] || outcome=failed; \
	commit=$$(git rev-parse --short HEAD 2>/dev/null || echo unknown); \
	[ -z "$$(git status --porcelain --untracked-files=no 2>/dev/null)" ] || commit="$$commit+changes"; \
	[ -n "$(TEST_DRY_RUN)" ] || { mkdir -p $(BUILD) && \
	  printf 'start=%s\tseconds=%s\tstatus=%s\tbuilds=%s\thost=%s\tcores=%s\tjobs=%s\tcommit=%s\tdir=%s\tcpu=%s\n' \
	    "$$started" "$$((end - start))" "$$outcome" "$$builds" "$$(uname -n)" "$$(nproc)" "$(JOBS)" "$$commit" \
	    "$(CURDIR)" "$$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1)" >>$(TEST_TIMES) && \
	  echo "make test: $$outcome in $$((end - start)) s (recorded in $(TEST_TIMES))"; }; \
	exit $$status

# The fuzz targets (fuzz/fuzz.sh), FUZZ_SECONDS each, seeded from tests/ and
# the native build's generated files.
FUZZ_SECONDS ?= 60
fuzz: build
	@fuzz/fuzz.sh --seconds $(FUZZ_SECONDS) --build build-fuzz --native $(BUILD)

# Every bench, then docs/performance.md's table, with the latest passed
# make test of $(TEST_TIMES) (make bench TEST_TIMES=FILE for another record).
bench: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -DKV_BENCH=ON >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)
	@TEST_TIMES=$(TEST_TIMES) bench/run.sh $(BUILD)

# The release (docs/install.md); the version is the top CMakeLists.txt's.
VERSION := $(shell sed -n 's/^project.kalver_panel VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
PREFIX ?= /usr/local
INSTALL_SIM = --sim "$(SIMDIR)" --release $(BUILD)/dist/KALVER-$(VERSION) \
  $(if $(filter-out 0,$(FORCE)),--force)
INSTALL_HOST = --prefix "$(PREFIX)" --native $(BUILD)/sim --man $(BUILD)/man/panelhost.1

.PHONY: dist install install-sim install-host no-simdir panel-picture

# build/dist/KALVER-<version>.zip: the Windows module, its voices, the sample
# panel.cfg and the install text, laid out as the simulator's folder.
dist: build-win32
	@cmake -S . -B $(BUILD) -DKV_WIN32_BUILD=$(abspath $(WIN32_BUILD)) >/dev/null
	@cmake --build $(BUILD) --target dist

# make install SIMDIR=DIR [FORCE=1] [PREFIX=/usr/local]: the release into the
# simulator's folder DIR (refused if DIR has no gauges/ folder, unless FORCE=1),
# and panelhost, its man page and bash completion under PREFIX. Without SIMDIR
# only the latter. install-sim and install-host do one of the two.
install: $(if $(SIMDIR),dist,build)
	@tools/dist/install.sh $(if $(SIMDIR),$(INSTALL_SIM)) $(INSTALL_HOST)

install-sim: $(if $(SIMDIR),dist,no-simdir)
	@tools/dist/install.sh $(INSTALL_SIM)

no-simdir:
	@echo "make install-sim: give SIMDIR=DIR, the simulator's folder" >&2; exit 2

install-host: build
	@tools/dist/install.sh $(INSTALL_HOST)

# docs/panel.png, the picture the README opens with, drawn again from
# share/panel.cfg (the test docs.panel_picture fails until it is current).
panel-picture: build
	cp $(BUILD)/docs/panel.png docs/panel.png

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(WIN32_BUILD)
