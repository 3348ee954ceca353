#include "options.h"

#include <cstdlib>

const char kUsage[] =
    "usage: make-pictures DIR\n"
    "       make-pictures [options] --from IMAGE... DIR\n"
    "       make-pictures [--size WxH] --to-png FILE OUT.png\n"
    "Writes the show's picture files datas1.dat, datas2.dat and datas3.dat into\n"
    "the folder DIR: the three built-in pictures, or up to three PNG, JPEG or GIF\n"
    "images of your own, converted in that order, each for its scene: the first\n"
    "is stretched, the second recoloured by the turning rainbow (its palette is\n"
    "ordered so that neighbouring pixels have neighbouring colour numbers), the\n"
    "third has colour 0 pulse red. Each file is replaced whole or not at all.\n"
    "  --from IMAGE...       convert these images (one to three) instead\n"
    "  --fit MODE            cover (the default: fill the screen, centred, cropping\n"
    "                        what sticks out), contain (all of it, bars in colour 0)\n"
    "                        or stretch; the screen is 4:3, so its pixels are 1.2\n"
    "                        times as tall as wide. An image of exactly 320x200 is\n"
    "                        taken pixel for pixel\n"
    "  --dither AMOUNT       dithering from 0 (none, the default) to 1 (full)\n"
    "  --pulse-colour RRGGBB the colour of the third image that pulses, as hex;\n"
    "                        default its most common dark colour\n"
    "  --no-upscale          refuse an image smaller than the screen instead of\n"
    "                        scaling it up\n"
    "  --to-png FILE OUT.png write the picture file FILE as the show shows it\n"
    "                        during its hold, as an indexed 320x200 PNG\n"
    "  --size WxH            --to-png scaled to this 4:3 size instead, from 320x240\n"
    "                        to 3840x2880, as the window shows it\n"
    "  --help                this text\n"
    "  --version             the version\n"
    "Exit status: 0 done, 64 bad command line, 65 an image that cannot be used,\n"
    "66 a file that cannot be read, 70 out of memory or an internal error,\n"
    "73 an output that cannot be written.\n";

namespace {

constexpr int kMinWidth = 320, kMaxWidth = 3840;

bool TakesValue(const std::string& name) {
  return name == "--fit" || name == "--dither" || name == "--pulse-colour" || name == "--size";
}

bool ParseFit(const std::string& text, Fit& fit) {
  if (text == "cover") fit = Fit::kCover;
  else if (text == "contain") fit = Fit::kContain;
  else if (text == "stretch") fit = Fit::kStretch;
  else return false;
  return true;
}

bool ParseDither(const std::string& text, float& dither) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0' || !(value >= 0 && value <= 1)) return false;
  dither = float(value);
  return true;
}

bool ParseColour(const std::string& text, Rgb& colour) {
  if (text.size() != 6 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
  const unsigned long value = std::strtoul(text.c_str(), nullptr, 16);
  colour = {uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value)};
  return true;
}

// "WxH", 4:3, W from 320 to 3840.
bool ParseSize(const std::string& text, int& width) {
  const size_t x = text.find('x');
  if (x == std::string::npos || x == 0 || x > 4 || text.size() - x - 1 > 4 ||
      text.find_first_not_of("0123456789x") != std::string::npos || text.find('x', x + 1) != std::string::npos) {
    return false;
  }
  const int w = std::atoi(text.substr(0, x).c_str()), h = std::atoi(text.substr(x + 1).c_str());
  if (w < kMinWidth || w > kMaxWidth || w * 3 != h * 4) return false;
  width = w;
  return true;
}

// The option's value into `options`, or false with the message.
bool TakeValue(const std::string& name, const std::string& value, Options& options, std::string& error) {
  bool ok = true;
  Rgb colour{};
  int width = 0;
  if (name == "--fit") ok = ParseFit(value, options.convert.fit);
  else if (name == "--dither") ok = ParseDither(value, options.convert.dither);
  else if (name == "--pulse-colour" && (ok = ParseColour(value, colour))) options.convert.pulseColour = colour;
  else if (name == "--size" && (ok = ParseSize(value, width))) options.width = width;
  if (ok) return true;
  const char* wanted = name == "--fit"            ? "cover, contain or stretch"
                       : name == "--dither"       ? "a number from 0 to 1"
                       : name == "--pulse-colour" ? "six hex digits RRGGBB"
                                                  : "a 4:3 size WxH from 320x240 to 3840x2880";
  error = "option " + name + " needs " + wanted + ", not '" + value + "'";
  return false;
}

// What the positional arguments and the options mean together.
bool CheckMode(const std::vector<std::string>& positional, bool converting, Options& options, std::string& error) {
  for (const std::string& argument : positional) {
    if (argument.empty()) {
      error = "an empty file or folder name";
      return false;
    }
  }
  using Mode = Options::Mode;
  if (options.mode != Mode::kFrom && converting) {
    error = "--fit, --dither, --pulse-colour and --no-upscale go with --from";
    return false;
  }
  if (options.mode != Mode::kToPng && options.width) {
    error = "--size goes with --to-png";
    return false;
  }
  if (options.mode == Mode::kToPng) {
    if (positional.size() != 2) {
      error = "--to-png needs a picture file and a PNG file name";
      return false;
    }
    options.pictureFile = positional[0];
    options.pngFile = positional[1];
    return true;
  }
  if (options.mode == Mode::kFrom && (positional.size() < 2 || positional.size() > 4)) {
    error = "--from needs one to three images and then the folder";
    return false;
  }
  if (options.mode == Mode::kBuiltIn && positional.size() != 1) {
    error = (positional.empty() ? "no folder given" : "one folder, not " + std::to_string(positional.size())) +
            " (see --help)";
    return false;
  }
  options.images.assign(positional.begin(), positional.end() - 1);
  options.dir = positional.back();
  if (options.convert.pulseColour && options.images.size() != 3) {
    error = "--pulse-colour is for the third image, the pulse scene's";
    return false;
  }
  return true;
}

}  // namespace

bool ParseOptions(int argc, char** argv, Options& options, std::string& error) {
  std::vector<std::string> positional;
  bool converting = false, optionsEnd = false;
  for (int i = 1; i < argc; ++i) {
    std::string name = argv[i], value;
    if (optionsEnd || name.size() < 2 || name[0] != '-') {
      positional.push_back(name);
      continue;
    }
    if (name == "--") {
      optionsEnd = true;
      continue;
    }
    const size_t equals = name.find('=');
    const bool inlineValue = name.rfind("--", 0) == 0 && equals != std::string::npos;
    if (inlineValue) {
      value = name.substr(equals + 1);
      name = name.substr(0, equals);
    }
    if (TakesValue(name)) {
      if (!inlineValue && i + 1 >= argc) {
        error = "option " + name + " needs a value";
        return false;
      }
      if (!TakeValue(name, inlineValue ? value : argv[++i], options, error)) return false;
      converting = converting || name != "--size";
      continue;
    }
    if (inlineValue) {
      error = "option " + name + " takes no value";
      return false;
    }
    if (name == "--help" || name == "-h") {
      options.help = true;
    } else if (name == "--version") {
      options.version = true;
    } else if (name == "--no-upscale") {
      options.convert.noUpscale = converting = true;
    } else if (name == "--from" || name == "--to-png") {
      const Options::Mode mode = name == "--from" ? Options::Mode::kFrom : Options::Mode::kToPng;
      if (options.mode != Options::Mode::kBuiltIn && options.mode != mode) {
        error = "--from and --to-png do not go together";
        return false;
      }
      options.mode = mode;
    } else {
      error = "unknown option '" + name + "' (see --help)";
      return false;
    }
  }
  return options.help || options.version || CheckMode(positional, converting, options, error);
}
