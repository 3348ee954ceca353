// The inspector's view of the machine: read, never written.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The scene, the retrace and virtual time, and the registers the show drives.
std::vector<std::string> InspectorLines(uint64_t retrace);
// The DAC's 256 colours on the 8-bit scale, 0x00RRGGBB.
std::array<uint32_t, 256> DacColours();
