# Set-up, build and test on Debian. Every target first installs the Debian
# packages that are missing (through sudo when not root).

BUILD_DIR ?= build
JOBS ?= $(shell nproc)
SHOW_DIR := $(BUILD_DIR)/show

PACKAGES := build-essential cmake pkg-config zlib1g-dev libpng-dev libsdl2-dev \
            console-setup-linux libgtest-dev libgmock-dev libbenchmark-dev \
            libavcodec-dev libavformat-dev libswscale-dev libavutil-dev ffmpeg \
            xvfb xauth xdotool x11-utils imagemagick

.PHONY: all build run test deps clean

# Further targets and the packages they need, one file a feature. A file
# that adds a check to `make test` appends its target to TEST_TARGETS (or to
# TIMED_TEST_TARGETS when it is judged against the wall clock), and the target
# that builds what the check needs to TEST_BUILDS.
TEST_TARGETS :=
TIMED_TEST_TARGETS :=
TEST_BUILDS :=
include $(wildcard mk/*.mk)

all: build

deps:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing Debian packages:$$missing"; \
	  if [ "$$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi; \
	  $$sudo apt-get update -qq && \
	  $$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $$missing >/dev/null || exit 1; \
	fi

$(BUILD_DIR)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j $(JOBS)

# Without a display the show is recorded to a video instead.
run: build
	mkdir -p $(SHOW_DIR)
	$(BUILD_DIR)/bin/make-pictures $(SHOW_DIR)
	@if [ -n "$${DISPLAY:-}$${WAYLAND_DISPLAY:-}" ]; then \
	  cd $(SHOW_DIR) && $(abspath $(BUILD_DIR))/bin/mudpinwheel; \
	else \
	  echo "No display (DISPLAY and WAYLAND_DISPLAY are unset): recording the show to $(BUILD_DIR)/show.mp4 instead."; \
	  cd $(SHOW_DIR) && $(abspath $(BUILD_DIR))/bin/mudpinwheel-record --video $(abspath $(BUILD_DIR))/show.mp4; \
	fi

# The other checks' builds side by side first, so that nothing compiles while
# tests timed against the wall clock run; then ctest, then the other checks
# side by side, each with its output kept together, and the timed ones alone.
test: build
	@$(MAKE) --no-print-directory -j $(words $(TEST_BUILDS)) -O $(TEST_BUILDS)
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory -j $(words $(TEST_TARGETS)) -O $(TEST_TARGETS)
	@for t in $(TIMED_TEST_TARGETS); do $(MAKE) --no-print-directory $$t || exit 1; done

clean:
	rm -rf $(BUILD_DIR)
