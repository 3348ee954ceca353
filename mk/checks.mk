# Checks beyond the unit tests: benchmarks against their goals, a sanitizer
# build that plays the show and its error and break paths, and a fuzzer for
# the picture files.
#
#   make bench      the benchmarks and the whole-process figures, each beside its limit,
#                   and the wall time of `make test` on a clean clone on two cores
#   make sanitize   AddressSanitizer + UBSan build (build-sanitize): unit tests and fault tests
#   make fuzz       the picture fuzzer (build-fuzz) until stopped; FUZZ_SECONDS=N to bound it
#   make fuzz-ci    the same for half a minute

PACKAGES_TEST += clang libclang-rt-14-dev time util-linux

SANITIZE_DIR := build-sanitize
FUZZ_DIR := build-fuzz
FUZZ_SECONDS ?= 0
BENCH_SHOW_DIR := $(BUILD_DIR)/bench-show

TEST_TARGETS += sanitize fuzz-ci
TEST_BUILDS += sanitize-build fuzz-build

.PHONY: bench sanitize sanitize-build fuzz fuzz-build fuzz-ci

bench: test-build
	rm -rf $(BENCH_SHOW_DIR) && mkdir -p $(BENCH_SHOW_DIR)
	$(BUILD_DIR)/bin/make-pictures $(BENCH_SHOW_DIR) >/dev/null
	cd $(BENCH_SHOW_DIR) && $(abspath $(BUILD_DIR))/bin/core_bench --benchmark_repetitions=5 \
	  --benchmark_report_aggregates_only=true
	bench/core/process_figures.sh $(BUILD_DIR)
	bench/suite_time.sh

$(SANITIZE_DIR)/CMakeCache.txt: | deps-test
	cmake -S . -B $(SANITIZE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMUD_SANITIZE=ON

sanitize-build: deps-test $(SANITIZE_DIR)/CMakeCache.txt
	cmake --build $(SANITIZE_DIR) -j $(JOBS) --target unit_tests viewer_tests repeated_show_test mudpinwheel-record \
	  make-pictures hold_terminal mudpinwheel close_window

sanitize: sanitize-build
	$(SANITIZE_DIR)/bin/unit_tests --gtest_brief=1
	$(SANITIZE_DIR)/bin/viewer_tests --gtest_brief=1
	cd $(SANITIZE_DIR) && ctest --output-on-failure -j $(JOBS) -L sanitize

$(FUZZ_DIR)/CMakeCache.txt: | deps-test
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMUD_SANITIZE=ON -DMUD_FUZZ=ON

fuzz-build: deps-test $(FUZZ_DIR)/CMakeCache.txt
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target picture_fuzzer

# New inputs go to corpus/; seeds/ is made afresh each time, by the native
# build's make-pictures.
fuzz: fuzz-build build
	fuzz/make_seeds.sh $(BUILD_DIR)/bin/make-pictures $(FUZZ_DIR)/seeds
	mkdir -p $(FUZZ_DIR)/corpus
	$(FUZZ_DIR)/bin/picture_fuzzer -max_len=70000 -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	  -artifact_prefix=$(FUZZ_DIR)/ $(FUZZ_DIR)/corpus $(FUZZ_DIR)/seeds

fuzz-ci:
	@$(MAKE) fuzz FUZZ_SECONDS=30
