// Picture files: the byte layout of a 320x200 8-bit BMP, read by position and
// never validated: 54 header bytes, 256 colour-table entries of blue, green,
// red and one ignored byte, then 64000 pixels bottom row first.
#pragma once
#include <string>

// Mode 13h, the file onto the screen, turned upright, its colours loaded,
// then held for one second.
void ShowPicture(const std::string& name);
void LoadPicture(const std::string& name);
void FlipPicture();
void UploadPicturePalette();
