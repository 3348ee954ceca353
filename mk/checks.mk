# Checks beyond the native build's tests: benchmarks against their goals, a
# second build by Clang with AddressSanitizer and UBSan that runs the tests
# again, and a fuzzer for the picture files, built in that tree.
#
#   make bench      the benchmarks and the whole-process figures, each beside its limit
#                   (the window's beside a reference build, BENCH_REFERENCE, and a DOS
#                   emulator; their table goes into docs/performance.md), and the wall time of
#                   `make test` on a clean clone on two cores
#   make sanitize   the Clang build with the sanitizers (build-sanitize): the fast tests and the fault tests
#   make fuzz       the picture fuzzer (build-sanitize) until stopped; FUZZ_SECONDS=N to bound it
#   make fuzz-ci    the same for half a minute

PACKAGES_TEST += clang libclang-rt-14-dev time util-linux

SANITIZE_DIR := build-sanitize
FUZZ_SECONDS ?= 0
BENCH_SHOW_DIR := $(BUILD_DIR)/bench-show
BENCH_REFERENCE ?= 85ebe3d
PACKAGES_BENCH := dosbox nasm

TEST_TARGETS += sanitize fuzz-ci
TEST_BUILDS += sanitize-build
# The sanitizer build runs the fast tests and those labelled sanitize; the
# native build the rest, and those labelled native, which cannot run under
# the sanitizers.
NATIVE_TESTS += -L "slow|install|native" -LE sanitize

.PHONY: bench sanitize sanitize-build fuzz fuzz-ci

# The window's figures are written into docs/performance.md whether or not they meet
# their limits; the target fails after, when one does not.
bench: test-build
	$(call install_missing,$(PACKAGES_BENCH))
	rm -rf $(BENCH_SHOW_DIR) && mkdir -p $(BENCH_SHOW_DIR)
	$(BUILD_DIR)/bin/make-pictures $(BENCH_SHOW_DIR) >/dev/null
	cd $(BENCH_SHOW_DIR) && $(abspath $(BUILD_DIR))/bin/core_bench --benchmark_repetitions=5 \
	  --benchmark_report_aggregates_only=true
	JOBS=$(JOBS) bench/window/figures.sh $(BUILD_DIR) $(BENCH_REFERENCE); status=$$?; \
	  bench/window/write_table.sh $(BUILD_DIR)/bench/figures.tsv docs/performance.md && exit $$status
	bench/suite_time.sh

# Clang, so that both compilers build every file with warnings as errors; the
# fuzzer needs it too. Line tables are all the sanitizers' reports need. The
# compiler is named by its path, as the cache holds it.
SANITIZE_SETTINGS := MUD_SANITIZE=ON MUD_FUZZ=ON MUD_WERROR=ON BUILD_TESTING=ON \
  "CMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -gline-tables-only -DNDEBUG"

sanitize-build: deps-test
	@$(call step,sanitize-build,Building in $(SANITIZE_DIR)/ (Clang with the sanitizers),\
	  mk/configure.sh $(SANITIZE_DIR) CMAKE_CXX_COMPILER=$$(command -v clang++) $(SANITIZE_SETTINGS) && \
	  cmake --build $(SANITIZE_DIR) -j $(JOBS))

sanitize: sanitize-build
	@$(call step,sanitize,Testing in $(SANITIZE_DIR)/,\
	  cd $(SANITIZE_DIR) && ctest --output-on-failure -j $(JOBS) -L "fast|sanitize")

# New inputs go to corpus/; seeds/ is made afresh each time, by the native
# build's make-pictures.
FUZZ_WORK := $(SANITIZE_DIR)/fuzz
fuzz: sanitize-build build
	fuzz/make_seeds.sh $(BUILD_DIR)/bin/make-pictures $(FUZZ_WORK)/seeds
	mkdir -p $(FUZZ_WORK)/corpus
	$(SANITIZE_DIR)/bin/picture_fuzzer -max_len=70000 -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	  -artifact_prefix=$(FUZZ_WORK)/ $(FUZZ_WORK)/corpus $(FUZZ_WORK)/seeds

fuzz-ci:
	@$(call step,fuzz,Fuzzing the picture files for 30 s,$(MAKE) fuzz FUZZ_SECONDS=30)
