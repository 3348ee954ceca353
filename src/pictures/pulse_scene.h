#pragma once

// "datas3.dat" with palette entry 0 pulsing black to red, then two words.
void PulseScene();
