// The VGA's I/O ports as the show uses them.
#pragma once
#include <cstdint>

constexpr uint16_t kAttributePort = 0x3C0;
constexpr uint16_t kAttributeReadPort = 0x3C1;
constexpr uint16_t kDacWriteIndexPort = 0x3C8;
constexpr uint16_t kDacDataPort = 0x3C9;
constexpr uint16_t kCrtcIndexPort = 0x3D4;
constexpr uint16_t kCrtcDataPort = 0x3D5;
constexpr uint16_t kInputStatusPort = 0x3DA;

constexpr uint8_t kStatusVerticalRetrace = 0x08;
constexpr uint8_t kStatusDisplayInactive = 0x01;

// Writes and reads are traced; ports the model does not know are ignored
// (a read of one returns FFh, as an empty bus does).
void PortOut(uint16_t port, uint8_t value);
uint8_t PortIn(uint16_t port);
