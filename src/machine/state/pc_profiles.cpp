/*
 * Treats the instant profile and the period table as one list, the instant one first, for lookup
 * and for listing.
 */
#include "machine/state/pc_profiles.h"

namespace {

const PcProfile kInstant = {"instant", "every computation in no time, as the show's timing table counts it", 0, {}, 0,
                            0, 0, {}, {}, {}, {}};

}  // namespace

const PcProfile* FindPcProfile(std::string_view name) {
  if (name == kInstant.name) return &kInstant;
  for (const PcProfile& pc : kPeriodPcs) {
    if (name == pc.name) return &pc;
  }
  return nullptr;
}

const PcProfile& InstantPc() { return kInstant; }

// Each period name brings its own separator in front, so none trails the last.
std::string PcProfileNames(const char* separator) {
  std::string names = kInstant.name;
  for (const PcProfile& pc : kPeriodPcs) names += std::string(separator) + pc.name;
  return names;
}
