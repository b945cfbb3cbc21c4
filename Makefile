# Thin wrapper over CMake. `make run`, `make test` and `make package` install what is missing
# first: run only what building and running need, test also the test tools.
BUILD ?= build
ASAN_BUILD ?= build-asan
JOBS ?= $(shell nproc)

.PHONY: all deps build run test bench fuzz format package clean

all: build

deps:
	@scripts/install-deps.sh test

define compile
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)
endef

build:
	@scripts/install-deps.sh build
	$(compile)

run:
	@scripts/install-deps.sh run
	$(compile)
	@$(BUILD)/sortaval

test:
	@scripts/install-deps.sh test
	@scripts/check-format.sh
	@scripts/check-layers.sh .
	$(compile)
	@TIDY_JOBS=$(JOBS) scripts/run-tidy.sh $(BUILD)
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DSORTAVAL_SANITIZE=ON -DSORTAVAL_BENCH=OFF >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS) -LE nosan

bench:
	@scripts/install-deps.sh test
	$(compile)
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
	$(compile)
	@cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) build-fuzz
