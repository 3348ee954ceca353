// GIF images through giflib: the first frame on the logical screen, which
// is transparent where the frame does not cover it.
#include <gif_lib.h>

#include <cstring>
#include <memory>

#include "convert/image_file.h"

namespace {

struct Reader {
  // Borrowed from ReadGif's caller, and not freed here.
  const std::vector<uint8_t>* file;
  size_t at = 0;
};

// The callback giflib reads through. Near the end it hands over what is left, down to 0 bytes, and
// giflib takes a short count as a read error, so a file cut short fails without reading past the
// buffer.
int ReadBytes(GifFileType* gif, GifByteType* out, int wanted) {
  auto& reader = *static_cast<Reader*>(gif->UserData);
  const size_t n = std::min(size_t(wanted), reader.file->size() - reader.at);
  std::memcpy(out, reader.file->data() + reader.at, n);
  reader.at += n;
  return int(n);
}

void CloseGif(GifFileType* gif) {
  // giflib asks for somewhere to put an error. It is dropped, as nothing more is wanted from the
  // decoder by then.
  int error;
  DGifCloseFile(gif, &error);
}

// Skips an extension's data blocks, keeping a graphics control block's transparent colour.
bool SkipExtension(GifFileType* gif, int& transparent) {
  int code = 0;
  GifByteType* block = nullptr;
  if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return false;
  if (code == GRAPHICS_EXT_FUNC_CODE && block) {
    // block[0] is the length and the data starts after it. giflib sets TransparentColor to -1 if
    // the block names none, so a later control block also cancels an earlier one's colour.
    GraphicsControlBlock control;
    if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK) transparent = control.TransparentColor;
  }
  // The blocks have to be read up to the closing null, or the next record would be looked for in
  // the middle of this extension.
  while (block) {
    if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return false;
  }
  return true;
}

}  // namespace

RgbaImage ReadGif(const std::vector<uint8_t>& file, const std::string& name, std::vector<std::string>& notes) {
  Reader reader{&file};
  int error = 0;
  // Keeps a pointer to reader, which is declared first and so outlives it. Every throw below
  // closes the decoder through CloseGif.
  std::unique_ptr<GifFileType, void (*)(GifFileType*)> gif(DGifOpen(&reader, ReadBytes, &error), CloseGif);
  auto fail = [&](int code) {
    const char* why = GifErrorString(code);
    return ImageError{kUnusable, name + ": not a readable GIF image (" + (why ? why : "unknown error") + ")"};
  };
  if (!gif) throw fail(error);
  RgbaImage image = NewImage(gif->SWidth, gif->SHeight, name);
  // NewImage gives opaque black. Clearing alpha leaves the screen transparent until the frame is
  // drawn on it.
  for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 0;

  // Line indices run from 0 to 255, so -1 matches no pixel.
  int transparent = -1;
  GifRecordType record;
  do {
    // Runs up to the first image descriptor, gathering the transparent colour from the extensions
    // before it.
    if (DGifGetRecordType(gif.get(), &record) == GIF_ERROR) throw fail(gif->Error);
    if (record == EXTENSION_RECORD_TYPE && !SkipExtension(gif.get(), transparent)) throw fail(gif->Error);
    if (record == TERMINATE_RECORD_TYPE) throw ImageError{kUnusable, name + ": a GIF image without a frame"};
  } while (record != IMAGE_DESC_RECORD_TYPE);
  if (DGifGetImageDesc(gif.get()) == GIF_ERROR) throw fail(gif->Error);

  const GifImageDesc& frame = gif->Image;
  // The frame's own colours go before the screen's shared ones.
  const ColorMapObject* colours = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
  if (!colours) throw ImageError{kUnusable, name + ": a GIF frame without colours"};
  if (frame.Width <= 0 || frame.Height <= 0) throw ImageError{kUnusable, name + ": an empty GIF frame"};
  std::vector<GifPixelType> line(frame.Width);
  // Interlaced frames come in four passes: every 8th row from 0, from 4, every 4th from 2, every 2nd from 1.
  static constexpr int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
  const int passes = frame.Interlace ? 4 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    // A ten-row interlaced frame arrives as rows 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9.
    for (int row = frame.Interlace ? kStart[pass] : 0; row < frame.Height; row += frame.Interlace ? kStep[pass] : 1) {
      // Decoded even if the row lies off the screen, since the lines can only be read in sequence.
      // With interlacing, a row beyond the bottom may be followed by one that is visible, so the
      // loop goes on.
      if (DGifGetLine(gif.get(), line.data(), frame.Width) == GIF_ERROR) throw fail(gif->Error);
      const int y = frame.Top + row;
      if (y >= image.height) continue;
      for (int column = 0; column < frame.Width; ++column) {
        const int x = frame.Left + column, index = line[column];
        if (x >= image.width || index == transparent) continue;
        uint8_t* out = &image.rgba[(size_t(y) * image.width + x) * 4];
        // An index past the end of the colour table keeps the black from NewImage, but becomes
        // opaque like any drawn pixel.
        if (index < colours->ColorCount) {
          const GifColorType& c = colours->Colors[index];
          out[0] = c.Red, out[1] = c.Green, out[2] = c.Blue;
        }
        out[3] = 255;
      }
    }
  }

  // Another frame after this one makes it an animation; damage past the first frame does not matter.
  record = TERMINATE_RECORD_TYPE;
  // Passes over extensions until another kind of record or a failure comes. Nothing is thrown, and
  // changing transparent no longer matters because the frame is already drawn.
  while (DGifGetRecordType(gif.get(), &record) != GIF_ERROR && record == EXTENSION_RECORD_TYPE &&
         SkipExtension(gif.get(), transparent)) {
  }
  if (record == IMAGE_DESC_RECORD_TYPE) notes.push_back(name + " is animated: its first frame is taken");
  return image;
}
