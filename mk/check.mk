# `make check`: the quick loop while editing, the build and every ctest test
# but those that open windows, play in real time or build packages (about
# half a minute). `make test` stays the one that runs everything.

.PHONY: check

check: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS) -E '^(window|install)\.|^faults\.window_signals$$'
