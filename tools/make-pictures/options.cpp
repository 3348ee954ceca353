/*
 * Turns the arguments of make-pictures into an Options, or into a one-line error. ParseOptions
 * declares the options to a CommandLine, whose callbacks convert values straight into the caller's
 * Options, and then derives the mode from the two mode flags. CheckMode comes last, because what
 * the operands mean depends on that mode: two file names, or images followed by a folder. After a
 * failure the Options may be partly filled, so only the error is of use then.
 */
#include "options.h"

#include <cstdlib>
#include <string>

#include "app/common/command_line.h"
#include "app/common/picture_files.h"
#include "app/common/shared_options.h"

// Put together at run time during static initialization, so no initializer of a static object in
// another source file may rely on it. The limits and defaults it states are plain text and have to
// be changed along with the code that applies them.
const std::string kUsage =
    "usage: make-pictures DIR\n"
    "       make-pictures [options] --from IMAGE... DIR\n"
    "       make-pictures [--size WxH] --to-png FILE OUT.png\n"
    "Writes the show's picture files " +
    PictureFileNames() +
    " into\n"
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
    "                        default, in a photograph, its most common hue band\n"
    "                        (30 degrees wide), all of which pulses in its mean\n"
    "                        colour; else its most common dark colour\n"
    "  --no-upscale          refuse an image smaller than the screen instead of\n"
    "                        scaling it up\n"
    "  --to-png FILE OUT.png write the picture file FILE as the show shows it\n"
    "                        during its hold, as an indexed 320x200 PNG\n"
    "  --size WxH            --to-png scaled to this 4:3 size instead, from 320x240\n"
    "                        to 3840x2880, as the window shows it\n"
    "  -h, --help            this text\n"
    "  -V, --version         the program's name, version and licence\n"
    "--fit, --dither, --pulse-colour and --no-upscale need --from, --size\n"
    "needs --to-png. After -- every argument is a file or folder.\n" +
    CommandLine::Rule("--fit", "contain") +
    "Exit status: 0 done, 64 bad command line, 65 an image that cannot be used,\n"
    "66 a file that cannot be read, 70 out of memory or an internal error,\n"
    "73 an output that cannot be written.\n";

namespace {

// The same bounds as the usage text gives for --size, 320x240 to 3840x2880.
constexpr SizeRule kSizes = {320, 3840};

// Matches whole words in lower case only; on any other text `fit` keeps its value.
bool ParseFit(const std::string& text, Fit& fit) {
  if (text == "cover") fit = Fit::kCover;
  else if (text == "contain") fit = Fit::kContain;
  else if (text == "stretch") fit = Fit::kStretch;
  else return false;
  return true;
}

bool ParseColour(const std::string& text, Rgb& colour) {
  // Checked first because strtoul alone would also take leading spaces, a sign or an 0x prefix,
  // and would stop quietly at a bad digit.
  if (text.size() != 6 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
  const unsigned long value = std::strtoul(text.c_str(), nullptr, 16);
  // Each cast keeps the low 8 bits: FF8000 gives 0xFF, 0x80 and 0x00, so {255, 128, 0}.
  colour = {uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value)};
  return true;
}

// What the positional arguments and the options mean together.
bool CheckMode(const std::vector<std::string>& positional, Options& options, std::string& error) {
  for (const std::string& argument : positional) {
    if (argument.empty()) {
      error = "an empty file or folder name";
      return false;
    }
  }
  using Mode = Options::Mode;
  // Returns before the folder handling below, so `images` and `dir` stay empty in this mode.
  if (options.mode == Mode::kToPng) {
    if (positional.size() != 2) {
      error = "--to-png needs a picture file and a PNG file name";
      return false;
    }
    options.pictureFile = positional[0];
    options.pngFile = positional[1];
    return true;
  }
  // The folder counts as an operand too, so one to three images make two to four.
  if (options.mode == Mode::kFrom && (positional.size() < 2 || positional.size() > 4)) {
    error = "--from needs one to three images and then the folder";
    return false;
  }
  if (options.mode == Mode::kBuiltIn && positional.size() != 1) {
    error = (positional.empty() ? "no folder given" : "one folder, not " + std::to_string(positional.size())) +
            " (see --help)";
    return false;
  }
  // The checks above leave at least one operand here, without which end() - 1 would be invalid. A
  // built-in run has just the folder, so `images` becomes empty.
  options.images.assign(positional.begin(), positional.end() - 1);
  options.dir = positional.back();
  // The third image is the one for the pulse scene, so with one or two images the colour would
  // have nothing to apply to.
  if (options.convert.pulseColour && options.images.size() != 3) {
    error = "--pulse-colour is for the third image, the pulse scene's";
    return false;
  }
  return true;
}

}  // namespace

bool ParseOptions(int argc, const char* const* argv, Options& options, std::string& error) {
  bool from = false, toPng = false;
  CommandLine line(CommandLine::Others::kOperands);
  line.Flag("--from", from)
      .Flag("--to-png", toPng)
      .Value("--fit", "cover, contain or stretch",
             [&](const std::string& text) { return ParseFit(text, options.convert.fit); })
      .Value("--dither", "a number from 0 to 1",
             [&](const std::string& text) {
               double dither = 0;
               if (!ParseDecimal(text, 1, dither)) return false;
               options.convert.dither = float(dither);
               return true;
             })
      .Value("--pulse-colour", "six hex digits RRGGBB",
             [&](const std::string& text) {
               Rgb colour{};
               if (!ParseColour(text, colour)) return false;
               options.convert.pulseColour = colour;
               return true;
             })
      .Flag("--no-upscale", options.convert.noUpscale);
  // Stays empty without --size, which leaves options.width unset and so the PNG at 320x200.
  std::optional<FrameSize> size;
  AddSizeOption(line, kSizes, size);
  for (const char* converting : {"--fit", "--dither", "--pulse-colour", "--no-upscale"}) {
    line.Needs(converting, {"--from"});
  }
  line.Needs("--size", {"--to-png"});
  if (!line.Parse(argc, argv, error)) return false;
  // The width is enough, as the shape is fixed at 4:3: 640 stands for 640x480.
  if (size) options.width = size->width;
  options.help = line.Help();
  options.version = line.Version();
  // Tested before help and version are considered, so this pair is refused even next to --help.
  if (from && toPng) {
    error = "--from and --to-png do not go together";
    return false;
  }
  options.mode = from ? Options::Mode::kFrom : toPng ? Options::Mode::kToPng : Options::Mode::kBuiltIn;
  // Help and version need no operands, so CheckMode is skipped for them and the folder and file
  // names stay empty. The caller must therefore look at `help` and `version` before acting on
  // `mode`.
  return options.help || options.version || CheckMode(line.Operands(), options, error);
}
