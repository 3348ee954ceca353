// Thrown when an output file cannot be written; the recorder exits 73.
#pragma once
#include <string>

struct OutputFailure {
  std::string message;
};
