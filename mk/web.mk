# The show in a web browser: build/web/ holds the page, its wasm module and
# the picture files, built by the same CMake project under emscripten
# (build/emscripten). `make serve` serves it on 127.0.0.1; `make test-web`
# plays it in headless Chromium against the native recorder.

PACKAGES_WEB := emscripten nodejs chromium $(if $(shell command -v npm),,npm)
# Not web-build, which held the browser build when it was a project of its own.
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
	@cp web/index.html web/keys.js web/screen.js web/app.js web/controls.js web/style.css \
	  $(WEB_BUILD_DIR)/bin/mudpinwheel.js $(WEB_BUILD_DIR)/bin/mudpinwheel.wasm $(BUILD_DIR)/data/pictures/datas?.dat \
	  $(WEB_DIR)/

# A port that is taken or bad is one line, not a traceback; the address is
# the last line.
define SERVE_WEB
import functools, http.server, sys
folder, text = sys.argv[1], sys.argv[2]
port = int(text) if text.isdigit() else 0
if not 0 < port < 65536:
    sys.exit(f"make serve: WEB_PORT must be a port number from 1 to 65535, not '{text}'")
class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm"}
    def log_message(self, *args):  # the address stays the last line, not each request
        pass
try:
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(Handler, directory=folder))
except OSError as error:
    other = port % 65535 + 1
    sys.exit(f"make serve: cannot serve on port {port} ({error.strerror}); try another: make serve WEB_PORT={other}")
print(f"Serving the show at http://127.0.0.1:{port}/ (Ctrl-C stops it)", flush=True)
try:
    server.serve_forever()
except KeyboardInterrupt:
    pass
endef
export SERVE_WEB

serve: web
	@python3 -c "$$SERVE_WEB" $(WEB_DIR) $(WEB_PORT)

$(WEB_TEST_DIR)/node_modules/playwright-core:
	@$(call step,playwright,Installing Playwright (npm),npm install --prefix $(WEB_TEST_DIR) --no-save --no-audit --no-fund playwright-core@$(PLAYWRIGHT_VERSION))

test-web: web $(WEB_TEST_DIR)/node_modules/playwright-core
	@$(call step,test-web,Testing the page in headless Chromium,\
	  NODE_PATH=$(abspath $(WEB_TEST_DIR))/node_modules MUD_BUILD_DIR=$(abspath $(BUILD_DIR)) node --test tests/web/)

TIMED_TEST_TARGETS += test-web
TEST_BUILDS += web
