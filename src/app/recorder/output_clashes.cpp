#include "app/recorder/output_clashes.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <tuple>
#include <vector>

#include "app/common/picture_files.h"

namespace {

struct Node {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const Node&) const = default;
};

std::optional<Node> NodeOf(const std::string& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return Node{info.st_dev, info.st_ino};
}

bool Same(const std::optional<Node>& a, const std::optional<Node>& b) { return a && b && *a == *b; }

// Where a name leads: its folder (real path and node) and its last
// component, and what it names if that exists (through symbolic links, as
// writing goes).
struct Place {
  std::string what;  // for messages: "--trace t.txt"
  std::string folder, name;
  std::optional<Node> folderNode, node;
  const char* writes = nullptr;  // a frames or screens folder: the extensions of its files

  std::string Path() const { return folder == "/" ? "/" + name : folder + "/" + name; }
  bool Is(const Place& other) const { return (folder == other.folder && name == other.name) || Same(node, other.node); }
  // Whether this folder writes `file`: NNNNNN or "end", with one of its extensions.
  bool Writes(const Place& file) const {
    if (!writes || !(file.folder == Path() || Same(file.folderNode, node))) return false;
    size_t dot = file.name.rfind('.');
    if (dot == std::string::npos) return false;
    std::string stem = file.name.substr(0, dot), extension = file.name.substr(dot);
    bool numbered = stem.size() >= 6 && stem.find_first_not_of("0123456789") == std::string::npos;
    return (numbered || stem == "end") && std::string(writes).find(extension) != std::string::npos;
  }
};

// The absolute path with symbolic links resolved as far as it exists, and
// "." and ".." taken away beyond.
std::string Resolve(const std::string& path) {
  char real[PATH_MAX];
  if (::realpath(path.c_str(), real)) return real;
  std::string trimmed = path;
  while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
  size_t slash = trimmed.rfind('/');
  std::string parent = slash == std::string::npos ? "." : slash == 0 ? "/" : trimmed.substr(0, slash);
  std::string name = slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
  if (parent == trimmed) return trimmed;  // a folder that does not exist
  std::string base = Resolve(parent);
  if (name == "." || name.empty()) return base;
  if (name == "..") return base.substr(0, std::max<size_t>(1, base.rfind('/')));
  return base == "/" ? "/" + name : base + "/" + name;
}

Place PlaceOf(const std::string& what, const std::string& path, const char* writes = nullptr) {
  std::string resolved = Resolve(path);
  size_t slash = resolved.rfind('/');
  Place place{what + " " + path,
              slash == std::string::npos ? "." : resolved.substr(0, std::max<size_t>(1, slash)),
              slash == std::string::npos ? resolved : resolved.substr(slash + 1),
              std::nullopt,
              NodeOf(path),
              writes};
  place.folderNode = NodeOf(place.folder);
  return place;
}

// Whether a frames or screens folder's file named `stem` + extension is one
// the run writes: a retrace's from first to last (six digits or more), or "end".
bool WrittenStem(const std::string& stem, const RecordOptions& options) {
  if (stem == "end") return true;
  if (stem.size() < 6 || stem.size() > 20 || stem.find_first_not_of("0123456789") != std::string::npos) return false;
  const unsigned long long retrace = std::strtoull(stem.c_str(), nullptr, 10);
  char name[24];
  std::snprintf(name, sizeof name, "%06llu", retrace);
  // A range in time or a scene is not known in retraces yet: any of them.
  const ClipRequest& clip = options.clip;
  const bool inTime = clip.fromMs || clip.toMs || clip.durationMs || !clip.scene.empty();
  return stem == name && (inTime || (retrace >= clip.first.value_or(1) && retrace <= clip.last.value_or(UINT64_MAX)));
}

// The first file in `dir` that the run will write and that is, through
// links, one of `pictures`, as a message.
std::optional<std::string> WrittenPicture(const std::string& what, const std::string& dir, const char* extensions,
                                          const RecordOptions& options,
                                          const std::vector<std::pair<const char*, Node>>& pictures) {
  DIR* folder = ::opendir(dir.c_str());
  if (!folder) return std::nullopt;
  std::optional<std::string> clash;
  while (const dirent* entry = clash ? nullptr : ::readdir(folder)) {
    const std::string name = entry->d_name;
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || std::string(extensions).find(name.substr(dot)) == std::string::npos ||
        !WrittenStem(name.substr(0, dot), options)) {
      continue;
    }
    const std::string path = dir + "/" + name;
    for (const auto& [picture, node] : pictures) {
      if (Same(NodeOf(path), node)) clash = what + " would overwrite the picture " + picture + ", as " + path;
    }
  }
  ::closedir(folder);
  return clash;
}

}  // namespace

std::optional<std::string> FindOutputClash(const RecordOptions& options) {
  std::vector<Place> outputs;
  if (!options.traceFile.empty()) outputs.push_back(PlaceOf("--trace", options.traceFile));
  if (!options.videoFile.empty()) outputs.push_back(PlaceOf("--video", options.videoFile));
  if (!options.framesDir.empty()) outputs.push_back(PlaceOf("--frames", options.framesDir, ".png"));
  if (!options.screensDir.empty()) outputs.push_back(PlaceOf("--screens", options.screensDir, ".png .txt"));
  // A file of a frames or screens folder may be a picture under another name.
  std::vector<std::pair<const char*, Node>> pictures;
  for (const char* picture : kPictureFiles) {
    if (std::optional<Node> node = NodeOf(picture)) pictures.emplace_back(picture, *node);
  }
  for (const auto& [what, dir, extensions] : {std::tuple{"--frames ", &options.framesDir, ".png"},
                                              std::tuple{"--screens ", &options.screensDir, ".png .txt"}}) {
    if (dir->empty()) continue;
    if (std::optional<std::string> clash = WrittenPicture(what + *dir, *dir, extensions, options, pictures)) {
      return clash;
    }
  }
  for (size_t i = 0; i < outputs.size(); ++i) {
    const Place& a = outputs[i];
    for (const char* picture : kPictureFiles) {
      if (a.Is(PlaceOf("", picture))) return a.what + " would overwrite the picture " + picture;
    }
    for (size_t j = i + 1; j < outputs.size(); ++j) {
      const Place& b = outputs[j];
      if (a.Is(b)) return a.what + " and " + b.what + " name the same " + (a.writes && b.writes ? "folder" : "file");
      if (a.Writes(b)) return b.what + " is a file that " + a.what + " writes";
      if (b.Writes(a)) return a.what + " is a file that " + b.what + " writes";
    }
  }
  return std::nullopt;
}
