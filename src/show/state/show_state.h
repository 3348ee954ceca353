// The globals through which the steps of the show hand state to one another:
// the program's static storage, one for every machine that runs the show.
// The show's code names them as the globals they were; each name reaches the
// storage of the machine bound to its thread.
#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "machine/dos/program_storage.h"
#include "machine/dos/vga_routines.h"

// The step of the show that is running, for a viewer to name and to mark its
// start; the show itself never reads it.
enum class ShowStep : uint8_t { kStartUp, kTitle, kWipe, kStretch, kCycling, kPulse, kEndScreen, kEnd };
const char* ShowStepName(ShowStep step);

struct ShowState : ProgramStorage {
  int16_t phaseCounter = 0;    // palette builder's loop variable, then the wobble phase
  int16_t sceneCounter = 0;    // every step's frame or step counter
  uint8_t rotationOffset = 0;  // DAC start index of the rotating rainbow; pulse count
  Palette rainbowPalette{};
  Palette picturePalette{};
  ShowStep currentStep = ShowStep::kStartUp;
};

inline ShowState& CurrentShowState() { return CurrentProgramStorage<ShowState>(); }

// One of the globals: a name for a member of the running show's storage.
template <auto kMember>
class ShowGlobal {
 public:
  using Type = std::remove_reference_t<decltype(std::declval<ShowState&>().*kMember)>;
  operator Type&() const { return CurrentShowState().*kMember; }
  Type& operator=(const Type& value) const { return CurrentShowState().*kMember = value; }
  // The palettes' bytes.
  auto& operator[](size_t i) const requires std::is_class_v<Type> { return (CurrentShowState().*kMember)[i]; }
  auto begin() const requires std::is_class_v<Type> { return (CurrentShowState().*kMember).begin(); }
  auto end() const requires std::is_class_v<Type> { return (CurrentShowState().*kMember).end(); }
};

inline constexpr ShowGlobal<&ShowState::phaseCounter> PhaseCounter;
inline constexpr ShowGlobal<&ShowState::sceneCounter> SceneCounter;
inline constexpr ShowGlobal<&ShowState::rotationOffset> RotationOffset;
inline constexpr ShowGlobal<&ShowState::rainbowPalette> RainbowPalette;
inline constexpr ShowGlobal<&ShowState::picturePalette> PicturePalette;
inline constexpr ShowGlobal<&ShowState::currentStep> CurrentStep;

// The run-time start-up's clearing of the program's static storage.
void ClearShowState();
