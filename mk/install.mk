# Installing like any other program:
#
#   make install     into $(PREFIX) (default /usr/local); DESTDIR=DIR stages it under DIR
#   make uninstall   removes exactly what make install put there (noted in $(BUILD_DIR)/installed.txt)
#   make deb         a Debian package, build-deb/mudpinwheel_VERSION_ARCH.deb;
#                    `sudo apt install ./build-deb/mudpinwheel_*.deb` installs it

# The package takes dpkg-dev; the tests of the installed tree and the package
# take the rest.
PACKAGES_DEB := dpkg-dev
PACKAGES_TEST += $(PACKAGES_DEB) lintian desktop-file-utils man-db groff-base librsvg2-bin strace

PREFIX ?= /usr/local
DEB_BUILD_DIR := build-deb
INSTALL_RECORD := $(BUILD_DIR)/installed.txt

.PHONY: install uninstall deb deps-deb

install: build
	DESTDIR="$(DESTDIR)" packaging/install.sh $(BUILD_DIR) "$(PREFIX)" $(INSTALL_RECORD)

uninstall:
	packaging/uninstall.sh $(INSTALL_RECORD)

deps-deb:
	$(call install_missing,$(PACKAGES_BUILD) $(PACKAGES_DEB))

deb: deps-deb
	JOBS=$(JOBS) packaging/build_deb.sh $(DEB_BUILD_DIR)/build $(DEB_BUILD_DIR)
