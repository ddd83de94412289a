# Set-up and everyday commands. `make run` and `make test` install what is missing first.
SHELL := /bin/bash
.DEFAULT_GOAL := run

PACKAGES := $(shell grep -v '^\s*\#' tools/debian-packages.txt | grep -v '^\s*$$')
JOBS ?= $(shell nproc)
# CI builds treat warnings as errors.
WERROR := $(if $(CI),ON,OFF)
RUN_ARGS ?=

.PHONY: deps build run test bench clean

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

clean:
	rm -rf build
