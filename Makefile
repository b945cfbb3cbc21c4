# Thin wrapper over CMake. `make run`, `make test` and `make package` install what is missing
# first: run only what building and running need, test also the test tools. `make run`,
# `make build` and `make package` build the programs only; `make test` and `make bench` also
# the tests and benchmarks, and treat every compiler warning as an error.
BUILD ?= build
ASAN_BUILD ?= build-asan
JOBS ?= $(shell nproc)
# The builds' own make runs print no "Entering directory" lines, so that a failure stands out.
MAKEFLAGS += --no-print-directory
PROGRAMS_ONLY = -DSORTAVAL_TESTS=OFF -DSORTAVAL_BENCH=OFF
CHECKED = -DSORTAVAL_TESTS=ON -DSORTAVAL_BENCH=ON -DSORTAVAL_WERROR=ON

.PHONY: all deps build run test bench fuzz format package clean

all: build

deps:
	@scripts/install-deps.sh test

# $(call compile,OPTIONS): the release build in $(BUILD), configured with OPTIONS.
define compile
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(1) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)
endef

build:
	@scripts/install-deps.sh build
	$(call compile,$(PROGRAMS_ONLY))

run:
	@scripts/install-deps.sh run
	$(call compile,$(PROGRAMS_ONLY))
	@$(BUILD)/sortaval

test:
	@scripts/install-deps.sh test
	@scripts/check-format.sh
	@scripts/check-layers.sh .
	@scripts/check-openings.sh .
	$(call compile,$(CHECKED))
	@TIDY_JOBS=$(JOBS) scripts/run-tidy.sh $(BUILD)
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DSORTAVAL_SANITIZE=ON -DSORTAVAL_TESTS=ON -DSORTAVAL_BENCH=OFF -DSORTAVAL_WERROR=ON >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS) -LE nosan

bench:
	@scripts/install-deps.sh test
	$(call compile,$(CHECKED))
	@$(BUILD)/sortaval_bench

fuzz:
	@scripts/install-deps.sh test
	@FUZZ_JOBS=$(JOBS) scripts/fuzz.sh

# The house style (.clang-format) applied to every source; scripts/check-format.sh checks it.
format:
	@scripts/check-format.sh --fix

# A Debian package of the install tree, in $(BUILD).
package:
	@scripts/install-deps.sh build
	$(call compile,$(PROGRAMS_ONLY))
	@cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) build-fuzz
