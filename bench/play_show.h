// The whole show on a fresh machine with a fixed seed, its standard output
// kept in memory: what the benchmarks and their tools play.
#pragma once
#include <cstdint>
#include <string>

#include "machine/machine.h"
#include "show/play_show.h"

// The show's exit status. `pc`: the PC's speed; none: instant.
inline int PlayFreshShow(FrameSink* sink, uint32_t seed = 1, const PcProfile* pc = nullptr) {
  MachineConfig config;
  config.pc = pc;
  config.sink = sink;
  config.seed = seed;
  std::string console;
  config.console = &console;
  Machine machine;
  return PlayShow(machine, config);
}
