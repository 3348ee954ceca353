// The folders a recording writes into (--frames, --screens): made when
// missing, with the reason when that cannot be, and taken away again when
// the run stops before the show starts, so that a refused run leaves the
// file system as it found it.
#pragma once
#include <string>
#include <vector>

class OutputFolders {
 public:
  OutputFolders() = default;
  // Removes the folders this run made, unless kept; only while they are empty.
  ~OutputFolders();
  OutputFolders(const OutputFolders&) = delete;
  OutputFolders& operator=(const OutputFolders&) = delete;

  // Makes `dir` unless it is a folder already (or a link to one). Returns
  // the one-line reason it cannot be ("cannot create the folder f: it
  // exists and is not a folder"), or empty.
  std::string Make(const std::string& dir);
  // The show starts: what was made stays.
  void Keep() { made_.clear(); }

 private:
  std::vector<std::string> made_;
};
