#pragma once

// "datas1.dat" stretched downward and sprung back through the Maximum Scan
// Line register, 550 frames of two retrace periods each.
void StretchScene();
void StretchFrame();
