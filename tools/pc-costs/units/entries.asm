; The units the counter calls, referenced here so that the linker keeps
; them (it takes only the modules that something refers to).
bits 16
section .text
extern _DrawPlasma, _PlasmaValue, _ReadHeader, _ReadPalette, _ReadPixels, _FlipPicture
extern _UploadRotatedPalette, _DrawTitleText, _PlaceCursor, _PutGlyph, _SetMode
extern _ConsoleCharacter, _ConsoleScroll, _StretchValues
global UnitEntries
UnitEntries:
  dw _DrawPlasma, _PlasmaValue, _ReadHeader, _ReadPalette, _ReadPixels, _FlipPicture
  dw _UploadRotatedPalette, _DrawTitleText, _PlaceCursor, _PutGlyph, _SetMode
  dw _ConsoleCharacter, _ConsoleScroll, _StretchValues
