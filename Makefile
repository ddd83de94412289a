# Set-up and everyday commands. `make run` and `make test` install what is missing first.
SHELL := /bin/bash
.DEFAULT_GOAL := run

PACKAGES := $(shell grep -v '^\s*\#' tools/debian-packages.txt | grep -v '^\s*$$')
JOBS ?= $(shell nproc)
# CI builds treat warnings as errors.
WERROR := $(if $(CI),ON,OFF)
RUN_ARGS ?=

.PHONY: deps build run test bench fuzz clean

deps:
	@missing=""; \
	for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}\n' "$$p" 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing Debian packages:$$missing"; \
	  if [ "$$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi; \
	  $$sudo apt-get update -q && \
	  DEBIAN_FRONTEND=noninteractive $$sudo apt-get install -y -q --no-install-recommends $$missing; \
	fi

build: deps
	cmake --preset release -DMEKKANAUT_WERROR=$(WERROR) >/dev/null
	cmake --build --preset release -j $(JOBS)

run: build
	./build/release/mekkanaut $(RUN_ARGS)

test: deps
	cmake --preset asan -DMEKKANAUT_WERROR=$(WERROR) >/dev/null
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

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

clean:
	rm -rf build
