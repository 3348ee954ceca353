/* A picture read from its file through the run-time's 128-byte buffer
   into the palette and straight onto the screen, then turned upright by
   exchanging its rows in place. */
extern int PeekScreen();
extern void PokeScreen();
extern int DosRead();

unsigned char ReadBuffer[128];
unsigned ReadPosition = 128, ReadEnd = 128;
int ReadHandle = 5, ReadResult;
unsigned char PicturePalette[768];

/* The run-time's block read: a block from DOS, its length remembered; a
   read past the end gives the end-of-file character. */
void FillBuffer() {
  ReadEnd = DosRead(ReadHandle, ReadBuffer, 128);
  ReadPosition = 0;
}

int TakeByte() {
  if (ReadPosition >= ReadEnd) {
    FillBuffer();
    if (ReadEnd == 0) return 26;
  }
  ReadResult = 0;
  return ReadBuffer[ReadPosition++];
}

/* The caller's I/O check after each read. */
void CheckRead() {
  if (ReadResult != 0) ReadResult = 0;
}

void ReadHeader() {
  int i;
  for (i = 0; i < 54; ++i) {
    TakeByte();
    CheckRead();
  }
}

void ReadPalette() {
  int i;
  unsigned char b0, b1, b2;
  for (i = 0; i < 256; ++i) {
    b0 = TakeByte();
    b1 = TakeByte();
    b2 = TakeByte();
    TakeByte();
    CheckRead();
    PicturePalette[i * 3] = b2 >> 2;
    PicturePalette[i * 3 + 1] = b1 >> 2;
    PicturePalette[i * 3 + 2] = b0 >> 2;
  }
}

void ReadPixels() {
  unsigned k;
  for (k = 0; k != (unsigned)64000; ++k) {
    unsigned char b;
    b = TakeByte();
    CheckRead();
    PokeScreen(k, b);
  }
}

void FlipPicture() {
  int r, c;
  unsigned char top, bottom;
  for (r = 0; r < 100; ++r) {
    for (c = 0; c < 320; ++c) {
      top = PeekScreen(r * 320 + c);
      bottom = PeekScreen((199 - r) * 320 + c);
      PokeScreen(r * 320 + c, bottom);
      PokeScreen((199 - r) * 320 + c, top);
    }
  }
}
