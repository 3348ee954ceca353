#pragma once

// "datas2.dat" recoloured by the rainbow turning backwards one entry a frame,
// under two captions, for 1000 frames.
void CyclingScene();
