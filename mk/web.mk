# The show in a web browser: build/web/ holds the page, its wasm module and
# the picture files, built by the same CMake project under emscripten
# (build/emscripten), and lists.js, which the native build's page-lists
# writes from the programs' lists. `make serve` serves it on 127.0.0.1
# (tools/page-server); `make test-web` plays it in headless Chromium against
# the native recorder.

PACKAGES_WEB := emscripten nodejs chromium $(if $(shell command -v npm),,npm)
WEB_BUILD_DIR := $(BUILD_DIR)/emscripten
WEB_DIR := $(BUILD_DIR)/web
WEB_TEST_DIR := $(BUILD_DIR)/web-test
WEB_PORT ?= 8000
PLAYWRIGHT_VERSION := 1.66.1
# Debian's emscripten finds its JavaScript modules (acorn, terser) only here.
EMSCRIPTEN_ENV := NODE_PATH=/usr/share/nodejs

.PHONY: web-deps web serve test-web

web-deps:
	$(call install_missing,$(PACKAGES_WEB))

web: build web-deps
	@$(call step,web,Building in $(WEB_BUILD_DIR)/ (emscripten),\
	  { [ -f $(WEB_BUILD_DIR)/CMakeCache.txt ] || $(EMSCRIPTEN_ENV) emcmake cmake -S . -B $(WEB_BUILD_DIR) -G Ninja \
	    -DMUD_WERROR=ON -DMUD_PSF2CPP=$(abspath $(BUILD_DIR))/host-tools/psf2cpp; } && \
	  $(EMSCRIPTEN_ENV) cmake --build $(WEB_BUILD_DIR) -j $(JOBS))
	@mkdir -p $(WEB_DIR)
	@$(BUILD_DIR)/host-tools/page-lists > $(WEB_DIR)/lists.js
	@cp web/index.html web/keys.js web/screen.js web/app.js web/controls.js web/style.css \
	  $(WEB_BUILD_DIR)/bin/mudpinwheel.js $(WEB_BUILD_DIR)/bin/mudpinwheel.wasm $(BUILD_DIR)/data/pictures/datas?.dat \
	  $(WEB_DIR)/

serve: web
	@node tools/page-server/page_server.js $(WEB_DIR) $(WEB_PORT)

$(WEB_TEST_DIR)/node_modules/playwright-core:
	@$(call step,playwright,Installing Playwright (npm),npm install --prefix $(WEB_TEST_DIR) --no-save --no-audit --no-fund playwright-core@$(PLAYWRIGHT_VERSION))

test-web: web $(WEB_TEST_DIR)/node_modules/playwright-core
	@$(call step,test-web,Testing the page in headless Chromium,\
	  NODE_PATH=$(abspath $(WEB_TEST_DIR))/node_modules MUD_BUILD_DIR=$(abspath $(BUILD_DIR)) node --test tests/web/)

TIMED_TEST_TARGETS += test-web
TEST_BUILDS += web
