/*
 * Shows one fixed page of text and then shakes it through the VGA registers, one step for each
 * wait for the retrace. EndScreen sets the text mode and zeroes SceneCounter, WriteCreditsPage
 * fills the page once, and WobbleFrame then moves it 1000 times without touching the text.
 * PhaseCounter carries the angle from frame to frame and is not reset here, so the wobble starts
 * at the phase that counter already holds.
 */
#include "text/end_screen.h"

#include <cmath>
#include <numbers>

#include "machine/clock/work_time.h"
#include "machine/devices/ports.h"
#include "machine/dos/runtime.h"
#include "machine/dos/vga_routines.h"
#include "machine/state/vga_registers.h"
#include "show/state/show_state.h"

namespace {

void EmptyLines(int count) {
  for (int i = 0; i < count; ++i) WriteConsoleLine("");
}

void WriteCreditsPage() {
  SetTextColour(4);
  EmptyLines(1);
  WriteConsoleLine("                                   This is THE END                             ");
  EmptyLines(3);
  SetTextColour(15);
  WriteConsoleLine("                                           _____");
  WriteConsoleLine("                                /--/ /--/ /  / /--/ /");
  WriteConsoleLine("                               /  / /  / / -/ /\\ / /");
  WriteConsoleLine("                              /  / /--/ /--/ /  \\ /--");
  WriteConsoleLine("                                     `");
  WriteConsoleLine("                             ___  __ ___ ___ ___ _");
  WriteConsoleLine("                            { ~| (~ |~) |~\\ (~~ |_ ~|~}");
  WriteConsoleLine("                            { _| (_ |~  |~/ (__ |~  _|}");
  WriteConsoleLine("                             ~~`  ~~ `   ~~`  ~~ `` ~~`");
  EmptyLines(3);
  SetTextColour(10);
  WriteConsoleLine("                                  code  : ZORVANT");
  WriteConsoleLine("                                  gfx   : DRAVOgfx");
  WriteConsoleLine("                                  music : i`m too lame.");
  EmptyLines(3);
  SetTextColour(4);
  WriteConsoleLine("        THANX 2: JUX,PLOMK,TANGRIM,HOVELD,friends(K.R;P.W;E.N) and others");
}

void WobbleFrame() {
  // 64 frames make a full turn. At PhaseCounter 16 the angle is pi/2, so the row scan gets 7 + 8 =
  // 15 and the panning 0 + 4 = 4.
  const double angle = double(PhaseCounter) * std::numbers::pi / 32;
  PortOut(kCrtcIndexPort, kCrtcPresetRowScan);
  SpendWork(Work::kRealValue);  // the sine
  PortOut(kCrtcDataPort, uint8_t(RoundHalfAway(7 * std::sin(angle)) + 8));
  // Reading this port resets the attribute controller's flip-flop, so the next write is taken as
  // an index and the one after it as data.
  PortIn(kInputStatusPort);
  PortOut(kAttributePort, kAttributePelPanning | kPaletteAddressSource);  // display kept on
  SpendWork(Work::kRealValue);                                            // the cosine
  PortOut(kAttributePort, uint8_t(RoundHalfAway(3 * std::cos(angle) + 4)));
  WaitForRetrace();
  ++PhaseCounter;
}

}  // namespace

void EndScreen() {
  SceneCounter = 0;
  SetTextMode80x25();
  WriteCreditsPage();
  do {
    WobbleFrame();
    ++SceneCounter;
  } while (SceneCounter != 1000);
}
