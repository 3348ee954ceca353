// Writes lists.js, the lists the web page shares with the programs (the
// speeds, the picture files), from the programs' own: the page is built
// with it, so that it never holds a copy of its own.
#include <cstdio>
#include <string>

#include "app/common/picture_files.h"
#include "app/common/speeds.h"

namespace {

// A JavaScript string literal; the lists hold plain text, but a quote or a
// backslash would still come out right.
std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "'";
}

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

}  // namespace

int main() {
  std::string speeds;
  for (const Speed& speed : kSpeeds) {
    for (const char* name : {speed.name, speed.decimal}) {
      if (name)
        speeds += std::string(speeds.empty() ? "" : ", ") + "[" + Quoted(name) + ", " + Number(speed.value) + "]";
    }
  }
  std::string pictures;
  for (const char* name : kPictureFiles) pictures += (pictures.empty() ? "" : ", ") + Quoted(name);
  const std::string text =
      "// The lists the page shares with the programs, written by the build from\n"
      "// their own (tools/page-lists): not to be edited.\n"
      "'use strict';\n"
      "// The viewer's speeds by every name the address may give them.\n"
      "const kSpeeds = new Map([" +
      speeds +
      "]);\n"
      "// The speeds in words.\n"
      "const kSpeedNames = " +
      Quoted(SpeedNames()) +
      ";\n"
      "// The picture files the show reads, in the order it opens them.\n"
      "const kPictureFiles = [" +
      pictures + "];\n";
  return std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 1;
}
