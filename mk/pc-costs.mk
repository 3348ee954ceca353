# The period PCs' costs, counted from our own 16-bit code (tools/pc-costs):
#
#   make pc-costs   the count run again, rewriting the cost table the machine
#                   charges and the page of its figures (a minute or so)
#
# The tests rerun the count and compare it with the checked-in files.

PACKAGES_PC_COSTS := bcc bin86 nasm python3-unicorn python3-capstone
PACKAGES_TEST += $(PACKAGES_PC_COSTS)

.PHONY: pc-costs

pc-costs:
	$(call install_missing,$(PACKAGES_PC_COSTS))
	/usr/bin/python3 tools/pc-costs/pc_costs.py src/machine/state/pc_cost_table.cpp docs/period-pcs.md
