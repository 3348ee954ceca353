# Set-up, build and test on Debian. Every target first installs the Debian
# packages that it needs and that are missing (through sudo when not root):
# `make run` what building and playing take, `make test` the tests' tools too.

BUILD_DIR ?= build
JOBS ?= $(shell nproc)
SHOW_DIR := $(BUILD_DIR)/show
# The build's own lines, without make's about the folders it enters.
MAKEFLAGS += --no-print-directory

# Quiet by default: one line a stage, and a stage that fails prints its
# output in full. V=1 shows every tool's output as it comes.
V ?= 0
export V
LOG_DIR := $(BUILD_DIR)/logs
# $(call step,NAME,WHAT,COMMAND): COMMAND (a shell command without single
# quotes) as one quiet stage, its output kept in $(LOG_DIR)/NAME.log.
step = mk/step.sh $(LOG_DIR)/$(1).log "$(2)" sh -c '$(3)'

# ccache, once installed (make test installs it), for the builds configured
# from then on. Paths are hashed relative to the tree, and the build folder
# not at all, so that a new clone on the same machine reuses the compiles of
# the last.
ifneq ($(shell command -v ccache),)
export CMAKE_CXX_COMPILER_LAUNCHER := ccache
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1
endif

# What building and playing take, and what the tests and benchmarks add;
# the files in mk/ add their features' packages to these lists.
PACKAGES_BUILD := build-essential cmake ninja-build pkg-config zlib1g-dev libpng-dev libsdl2-dev \
                  console-setup-linux libavcodec-dev libavformat-dev libswscale-dev libavutil-dev libgif-dev
PACKAGES_TEST := libgtest-dev libgmock-dev libbenchmark-dev ffmpeg xvfb xauth xdotool x11-utils imagemagick ccache groff-base

.PHONY: all build run test check deps deps-test test-build test-programs clean

all: build

# Further targets, one file a feature. A file that adds a check to `make test`
# appends its target to TEST_TARGETS (or to TIMED_TEST_TARGETS when it is
# judged against the wall clock), and the target that builds what the check
# needs to TEST_BUILDS.
TEST_TARGETS :=
TIMED_TEST_TARGETS :=
TEST_BUILDS :=
# ctest's choice of the native build's tests (all; a file whose build runs
# some of them itself narrows it).
NATIVE_TESTS :=
include $(wildcard mk/*.mk)

# $(call install_missing,PACKAGES): installs those of PACKAGES that are not.
define install_missing
@missing=""; for p in $(1); do \
  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "ok installed" || missing="$$missing $$p"; \
done; \
if [ -n "$$missing" ]; then \
  if [ "$$(id -u)" -eq 0 ]; then as_root=""; else as_root="sudo"; sudo -v || exit 1; fi; \
  export as_root missing; \
  $(call step,packages,Installing Debian packages:$$missing,$$as_root apt-get update -qq && \
    $$as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $$missing) || exit 1; \
fi
endef

# $(call native_build,NAME=VALUE...[,TARGET...]): the build in BUILD_DIR,
# configured with at least these settings (mk/configure.sh), its TARGETs
# (all unless given) brought up to date.
define native_build
@$(call step,build,Building in $(BUILD_DIR)/,mk/configure.sh $(BUILD_DIR) $(1) && \
  cmake --build $(BUILD_DIR) -j $(JOBS) $(if $(2),--target $(2)))
endef

deps:
	$(call install_missing,$(PACKAGES_BUILD))

deps-test:
	$(call install_missing,$(PACKAGES_BUILD) $(PACKAGES_TEST))

# The programs; a new build leaves the tests and benchmarks out, one that has
# them keeps them.
build: deps
	$(call native_build)

# The fast tests' programs are built by the sanitizer build, which runs them
# in make test; the native build compiles them for make check, and for
# test-programs, which CI runs after make test, so that GCC's warnings on
# them fail it too.
TEST_SETTINGS := BUILD_TESTING=ON MUD_BENCHMARKS=ON MUD_WERROR=ON MUD_FAST_TEST_PROGRAMS=OFF

test-build: deps-test
	$(call native_build,$(TEST_SETTINGS))

test-programs: deps-test
	$(call native_build,$(TEST_SETTINGS),all fast-tests)

# Pictures already in the show's folder are kept, so one's own play; only the
# missing ones are taken from the build's set.
SHOW_PICTURES := $(addprefix $(SHOW_DIR)/,datas1.dat datas2.dat datas3.dat)
$(SHOW_PICTURES): | build
	@mkdir -p $(@D) && cp $(BUILD_DIR)/data/pictures/$(@F) $@ && echo "$@: the built-in picture"

# Without a display the show is recorded to a video instead. A quit from the
# window (Esc, Q, closing it: status 255) is what the user asked for, not a
# failure; every other status is passed on.
run: build $(SHOW_PICTURES)
	@echo "The keys: F1 in the window; the manual: man -l $(BUILD_DIR)/man/mudpinwheel.6"
	@if [ -n "$${DISPLAY:-}$${WAYLAND_DISPLAY:-}" ]; then \
	  cd $(SHOW_DIR) && $(abspath $(BUILD_DIR))/bin/mudpinwheel; \
	  status=$$?; [ $$status -eq 255 ] || exit $$status; \
	else \
	  echo "No display (DISPLAY and WAYLAND_DISPLAY are unset): recording the show to $(BUILD_DIR)/show.mp4 instead."; \
	  cd $(SHOW_DIR) && $(abspath $(BUILD_DIR))/bin/mudpinwheel-record --video $(abspath $(BUILD_DIR))/show.mp4; \
	fi

# The other checks' builds side by side first, so that nothing compiles while
# tests timed against the wall clock run; then ctest, one test more than
# cores (many of the window's tests mostly wait on their X server), then the
# other checks side by side, each with its output kept together, and the
# timed ones alone.
test: test-build
	@$(MAKE) -j $(words $(TEST_BUILDS)) -O $(TEST_BUILDS)
	@$(call step,ctest,Testing in $(BUILD_DIR)/,cd $(BUILD_DIR) && ctest --output-on-failure -j $$(($(JOBS) + 1)) $(NATIVE_TESTS))
	@$(MAKE) -j $(words $(TEST_TARGETS)) -O $(TEST_TARGETS)
	@for t in $(TIMED_TEST_TARGETS); do $(MAKE) $$t || exit 1; done

# The quick loop while editing: the tests labelled fast, with the packages as
# they are.
check:
	$(call native_build,BUILD_TESTING=ON MUD_WERROR=ON MUD_FAST_TEST_PROGRAMS=OFF,all fast-tests)
	@$(call step,check,Testing in $(BUILD_DIR)/ (the fast tests),cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS) -L fast)

clean:
	rm -rf $(BUILD_DIR)
