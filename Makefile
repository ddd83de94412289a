# Set-up and everyday commands. `make run` and `make test` install what is missing first.
SHELL := /bin/bash
.DEFAULT_GOAL := run

PACKAGES := $(shell grep -v '^\s*\#' tools/debian-packages.txt | grep -v '^\s*$$')
JOBS ?= $(shell nproc)
# CI builds treat warnings as errors.
WERROR := $(if $(CI),ON,OFF)
RUN_ARGS ?=

.PHONY: deps build run test test-release bench fuzz clean web-deps web web-test maps-check

# Installs the Debian packages of a list that are missing.
define install_packages
	@missing=""; \
	for p in $(1); do \
	  dpkg-query -W -f='$${Status}\n' "$$p" 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing Debian packages:$$missing"; \
	  if [ "$$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi; \
	  $$sudo apt-get update -q && \
	  DEBIAN_FRONTEND=noninteractive $$sudo apt-get install -y -q --no-install-recommends $$missing; \
	fi
endef

deps:
	$(call install_packages,$(PACKAGES))

build: deps
	cmake --preset release -DMEKKANAUT_WERROR=$(WERROR) >/dev/null
	cmake --build --preset release -j $(JOBS)

run: build
	./build/release/mekkanaut $(RUN_ARGS)

test: deps
	cmake --preset asan -DMEKKANAUT_WERROR=$(WERROR) >/dev/null
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

# The engine's tests, the determinism hashes and the recorded level-1 run on the release build:
# the benches, the bot and the trainer run optimised code, which must do what the sanitizer
# build does.
RELEASE_TEST_TARGETS := $(patsubst tests/engine/%/CMakeLists.txt,test_engine_%,$(wildcard tests/engine/*/CMakeLists.txt)) \
  test_engine_io_http game_tests
RELEASE_GAME_TESTS := ^(GameDeterminismTest|Levels/LevelRunTest)\.
test-release: deps
	cmake --preset release -DMEKKANAUT_WERROR=$(WERROR) >/dev/null
	cmake --build --preset release -j $(JOBS) --target $(RELEASE_TEST_TARGETS)
	ctest --preset release -j $(JOBS) -L engine
	ctest --preset release -j $(JOBS) -R '$(RELEASE_GAME_TESTS)'

# Every map in assets/levels opened and written back by the Tiled editor (offscreen) must build
# the same world as the original (tools/maps_check/maps_check.sh).
maps-check: deps
	cmake --preset asan -DMEKKANAUT_WERROR=$(WERROR) >/dev/null
	cmake --build --preset asan -j $(JOBS) --target mekkanaut_maps_check
	tools/maps_check/maps_check.sh

bench: build
	@for b in build/release/bench/bench_*; do echo "== $$b"; "$$b" --benchmark_min_time=0.2; done

# libFuzzer targets of the loaders of outside data, built with clang in their own folder and
# run FUZZ_SECONDS each; new inputs go to build/fuzz/corpus, crashes to build/fuzz/artifacts.
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := section_file csv json input_bindings audio_definitions dialog_file tiled_map
fuzz: deps
	cmake -S tests/fuzz -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build build/fuzz -j $(JOBS)
	@mkdir -p build/fuzz/artifacts
	@for t in $(FUZZ_TARGETS); do \
	  mkdir -p build/fuzz/corpus/$$t; \
	  echo "== fuzz_$$t for $(FUZZ_SECONDS) s"; \
	  build/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    -artifact_prefix=build/fuzz/artifacts/$$t- \
	    build/fuzz/corpus/$$t tests/fuzz/corpus/$$t 2>build/fuzz/fuzz_$$t.log; \
	  status=$$?; \
	  grep -E '^#[0-9]+.*(DONE|cov:)' build/fuzz/fuzz_$$t.log | tail -1; \
	  grep -E '^(Done|stat::number_of_executed_units|stat::new_units_added)' build/fuzz/fuzz_$$t.log; \
	  if [ $$status -ne 0 ]; then tail -40 build/fuzz/fuzz_$$t.log; exit $$status; fi; \
	done

# The browser build (build/web/mekkanaut.html). SDL2 and libcrypto are built for the web once
# from Debian's source packages into WEB_LIBS, outside the build folder; the assets come from
# the release build's converters.
WEB_PACKAGES := $(shell grep -v '^\s*\#' tools/web-packages.txt | grep -v '^\s*$$')
WEB_CACHE ?= $(HOME)/.cache/mekkanaut
WEB_LIBS ?= $(WEB_CACHE)/web-libs-1
WEB_TEST_NODE ?= $(WEB_CACHE)/web-test-node
PLAYWRIGHT_VERSION := 1.65.1
# emscripten's JavaScript tools find Debian's node modules here.
WEB_ENV = NODE_PATH=$$(dirname $$(dpkg -L node-acorn | grep -m1 '/acorn$$'))
WEB_LAUNCHER := $(if $(shell command -v ccache),-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

web-deps: deps
	$(call install_packages,$(WEB_PACKAGES))

web: web-deps
	cmake --preset release -DMEKKANAUT_WERROR=$(WERROR) >/dev/null
	cmake --build --preset release -j $(JOBS) --target mekkanaut_assets mekkanaut_web_fonts
	$(WEB_ENV) JOBS=$(JOBS) tools/web/build-web-libs.sh $(WEB_LIBS)
	$(WEB_ENV) emcmake cmake -S . -B build/web -G Ninja -DCMAKE_BUILD_TYPE=Release $(WEB_LAUNCHER) \
	  -DCMAKE_PROJECT_TOP_LEVEL_INCLUDES=$(CURDIR)/app/web/cmake/web_dependencies.cmake \
	  -DMEKKANAUT_WEB_LIBS=$(WEB_LIBS) -DMEKKANAUT_WEB_ASSETS=$(CURDIR)/build/release/assets \
	  -DMEKKANAUT_BUILD_TESTS=OFF -DMEKKANAUT_BUILD_BENCH=OFF -DMEKKANAUT_WERROR=OFF >/dev/null
	$(WEB_ENV) cmake --build build/web -j $(JOBS)
	@echo "Built build/web/mekkanaut.html. To play: cd build/web && python3 -m http.server 8000"
	@echo "then open http://127.0.0.1:8000/mekkanaut.html"

# Plays the browser build in headless Chromium (tools/web/web_test.cjs); screenshots go to
# build/web-test/.
web-test: web
	@if [ ! -f $(WEB_TEST_NODE)/node_modules/playwright-core/package.json ]; then \
	  mkdir -p $(WEB_TEST_NODE) && \
	  npm install --no-audit --no-fund --prefix $(WEB_TEST_NODE) playwright-core@$(PLAYWRIGHT_VERSION); \
	fi
	NODE_PATH=$(WEB_TEST_NODE)/node_modules node tools/web/web_test.cjs build/web build/web-test

clean:
	rm -rf build
