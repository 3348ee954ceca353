/*
 * Turns a clip into a list of recorder arguments, then quotes and joins that same list into one
 * shell line, so both forms carry the same options.
 */
#include "app/viewer/clip_request.h"

std::vector<std::string> ClipArguments(const ClipRequest& clip, const std::string& file) {
  std::vector<std::string> args = {"--seed",  std::to_string(clip.seed), "--first", std::to_string(clip.first),
                                   "--last",  std::to_string(clip.last), "--video", file};
  if (!clip.pc.empty() && clip.pc != "instant") args.insert(args.end(), {"--pc", clip.pc});
  // Tests for presence, not for the value, so a break at 0 ms still gets its option.
  if (clip.breakAtMs) args.insert(args.end(), {"--break-at", std::to_string(*clip.breakAtMs)});
  return args;
}

std::string ClipCommand(const ClipRequest& clip, const std::string& file) {
  std::string line = "mudpinwheel-record";
  for (const std::string& arg : ClipArguments(clip, file)) {
    const bool plain = arg.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_./=:+") ==
                       std::string::npos;
    std::string quoted = "'";
    // A single quote cannot stand inside single quotes, so each one closes the string, adds an
    // escaped quote and reopens it: it's becomes 'it'\''s'. An empty argument is written as '', or
    // the shell would drop it.
    for (char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    line += " " + (plain && !arg.empty() ? arg : quoted + "'");
  }
  return line;
}
