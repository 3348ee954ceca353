# clang-tidy (.clang-tidy), on the compile commands of the Clang build:
#
#   make tidy           every source of the tree (minutes)
#   make tidy-changed   the sources the branch changed (part of make test)

PACKAGES_TEST += clang-tidy
TEST_TARGETS += tidy-changed

.PHONY: tidy tidy-changed

tidy: sanitize-build
	@$(call step,tidy,Checking every source with clang-tidy,mk/tidy.sh $(SANITIZE_DIR))

tidy-changed: sanitize-build
	@$(call step,tidy,Checking the changed sources with clang-tidy,mk/tidy.sh $(SANITIZE_DIR) --changed)
