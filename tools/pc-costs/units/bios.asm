; Our own VGA BIOS video services and DOS file read, as the counter runs
; them: interrupt 10h functions 00h (set mode), 02h (set cursor), 0Ah (write
; character) and interrupt 21h function 3Fh (read). Loaded at F000h:0000h;
; the words at the start are the two handlers' offsets for the vector table.
; The labels Step* mark where each step of a mode set begins, so that the
; counter can charge the steps one by one.
bits 16
org 0

  dw VideoInterrupt, DosInterrupt
  dw StepRegisters, StepDac, StepClear, StepFont, StepDone

BiosMode    equ 449h          ; BIOS data area (segment 0): current mode
BiosColumns equ 44Ah
BiosCursor  equ 450h          ; eight pages of (column, row)

; ---------------------------------------------------------------- INT 10h
VideoInterrupt:
  sti
  cld
  push ds
  push es
  push si
  push di
  push bp
  push dx
  push cx
  push bx
  push ax
  xor bp, bp
  mov ds, bp
  mov bp, ax
  shr bp, 8
  cmp bp, 0Fh
  ja .leave
  shl bp, 1
  call [cs:VideoFunctions + bp]
.leave:
  pop ax
  pop bx
  pop cx
  pop dx
  pop bp
  pop di
  pop si
  pop es
  pop ds
  iret

VideoFunctions:
  dw SetMode, Unused, SetCursor, Unused, Unused, Unused, Unused, Unused
  dw Unused, Unused, WriteCharacter, Unused, Unused, Unused, Unused, Unused
Unused:
  ret

; Mode parameters: sequencer 1..4, miscellaneous output, CRT controller
; 0..18h, attribute controller 0..14h, graphics controller 0..8, then the
; memory to clear (segment, words, fill) and whether a font is loaded.
struc Mode
  .sequencer  resb 4
  .misc       resb 1
  .crtc       resb 25
  .attribute  resb 21
  .graphics   resb 9
  .segment    resw 1
  .words      resw 1
  .fill       resw 1
  .font       resb 1
  .columns    resb 1
  .dac        resw 1
endstruc

Mode03:
  db 00h, 03h, 00h, 02h
  db 67h
  db 5Fh, 4Fh, 50h, 82h, 55h, 81h, 0BFh, 1Fh, 00h, 4Fh, 0Dh, 0Eh, 00h, 00h, 00h, 00h
  db 9Ch, 8Eh, 8Fh, 28h, 1Fh, 96h, 0B9h, 0A3h, 0FFh
  db 00h, 01h, 02h, 03h, 04h, 05h, 14h, 07h, 38h, 39h, 3Ah, 3Bh, 3Ch, 3Dh, 3Eh, 3Fh
  db 0Ch, 00h, 0Fh, 08h, 00h
  db 00h, 00h, 00h, 00h, 00h, 10h, 0Eh, 00h, 0FFh
  dw 0B800h, 4000h, 0720h
  db 1, 80
  dw Dac03
Mode13:
  db 01h, 0Fh, 00h, 0Eh
  db 63h
  db 5Fh, 4Fh, 50h, 82h, 54h, 80h, 0BFh, 1Fh, 00h, 41h, 00h, 00h, 00h, 00h, 00h, 00h
  db 9Ch, 8Eh, 8Fh, 28h, 40h, 96h, 0B9h, 0A3h, 0FFh
  db 00h, 01h, 02h, 03h, 04h, 05h, 06h, 07h, 08h, 09h, 0Ah, 0Bh, 0Ch, 0Dh, 0Eh, 0Fh
  db 41h, 00h, 0Fh, 00h, 00h
  db 00h, 00h, 00h, 00h, 00h, 40h, 05h, 0Fh, 0FFh
  dw 0A000h, 8000h, 0000h
  db 0, 40
  dw Dac13

; AL = mode (bit 7: keep the memory). The registers with the screen blanked,
; the DAC, the display on, the memory cleared with the display running, the
; font, the BIOS's own variables.
SetMode:
StepRegisters:
  mov ah, al
  and al, 7Fh
  mov si, Mode13
  cmp al, 13h
  je .found
  mov si, Mode03
.found:
  mov [BiosMode], al
  push ax
  mov dx, 3DAh                ; the attribute controller to its index, the screen off
  in al, dx
  mov dx, 3C0h
  xor al, al
  out dx, al
  mov dx, 3C4h                ; sequencer: held in reset while it is loaded
  mov ax, 0100h
  out dx, ax
  mov bx, si
  mov di, 1
.sequencer:
  mov ax, di
  mov ah, [cs:bx + di - 1]
  out dx, ax
  inc di
  cmp di, 4
  jbe .sequencer
  mov dx, 3C2h
  mov al, [cs:si + Mode.misc]
  out dx, al
  mov dx, 3C4h
  mov ax, 0300h
  out dx, ax
  mov dx, 3D4h                ; CRT controller: unlocked, then 25 registers
  mov ax, 0011h
  out dx, ax
  lea bx, [si + Mode.crtc]
  xor di, di
.crtc:
  mov ax, di
  mov ah, [cs:bx + di]
  out dx, ax
  inc di
  cmp di, 25
  jb .crtc
  mov dx, 3DAh                ; attribute controller: index and value, 21 pairs
  in al, dx
  mov dx, 3C0h
  lea bx, [si + Mode.attribute]
  xor di, di
.attribute:
  mov ax, di
  out dx, al
  mov al, [cs:bx + di]
  out dx, al
  inc di
  cmp di, 21
  jb .attribute
  mov dx, 3CEh                ; graphics controller: 9 registers
  lea bx, [si + Mode.graphics]
  xor di, di
.graphics:
  mov ax, di
  mov ah, [cs:bx + di]
  out dx, ax
  inc di
  cmp di, 9
  jb .graphics
StepDac:
  push si
  mov si, [cs:si + Mode.dac]
  mov dx, 3C8h
  xor al, al
  out dx, al
  inc dx
  mov cx, 768
.dac:
  mov al, [cs:si]
  out dx, al
  inc si
  loop .dac
  pop si
  mov dx, 3DAh                ; the display on again
  in al, dx
  mov dx, 3C0h
  mov al, 20h
  out dx, al
StepClear:
  pop ax
  test ah, 80h
  jnz StepFont
  mov es, [cs:si + Mode.segment]
  xor di, di
  mov cx, [cs:si + Mode.words]
  mov ax, [cs:si + Mode.fill]
  rep stosw
StepFont:
  cmp byte [cs:si + Mode.font], 0
  je StepDone
  mov dx, 3C4h                ; plane 2 alone, addressed sequentially at A000h
  mov ax, 0402h
  out dx, ax
  mov ax, 0704h
  out dx, ax
  mov dx, 3CEh
  mov ax, 0204h
  out dx, ax
  mov ax, 0005h
  out dx, ax
  mov ax, 0406h
  out dx, ax
  mov ax, 0A000h
  mov es, ax
  push ds
  push cs
  pop ds
  mov si, Font8x16
  xor di, di
  mov bx, 256
.glyph:                       ; 16 rows of a glyph into its 32-byte slot
  mov cx, 8
  rep movsw
  add di, 16
  dec bx
  jnz .glyph
  pop ds
  mov dx, 3C4h                ; planes 0 and 1 again, odd and even
  mov ax, 0302h
  out dx, ax
  mov ax, 0304h
  out dx, ax
  mov dx, 3CEh
  mov ax, 0004h
  out dx, ax
  mov ax, 1005h
  out dx, ax
  mov ax, 0E06h
  out dx, ax
  mov si, Mode03
StepDone:
  mov al, [cs:si + Mode.columns]
  xor ah, ah
  mov [BiosColumns], ax
  xor ax, ax                  ; every page's cursor at the top left
  mov di, BiosCursor
  push ds
  pop es
  mov cx, 8
  rep stosw
  ret

; DH = row, DL = column, BH = page. The hardware cursor follows in text mode.
SetCursor:
  mov bl, bh
  xor bh, bh
  shl bx, 1
  mov [BiosCursor + bx], dx
  cmp byte [BiosMode], 7
  ja .done
  mov al, dh
  mov bl, [BiosColumns]
  mul bl
  xor dh, dh
  add ax, dx
  mov bx, ax
  mov dx, 3D4h
  mov al, 0Eh
  mov ah, bh
  out dx, ax
  mov al, 0Fh
  mov ah, bl
  out dx, ax
.done:
  ret

; AL = character, BL = colour, BH = the second byte, CX = count. In the
; 256-colour mode each cell is drawn whole from the 8 x 8 font: a dot in BL
; where the glyph has one, in BH elsewhere.
WriteCharacter:
  mov dx, [BiosCursor]
  mov bp, cx
  xor ah, ah
  mov si, ax
  shl si, 3
  add si, Font8x8
  mov al, dl                  ; the cell's first pixel: row * 2560 + column * 8
  xor ah, ah
  shl ax, 3
  mov di, ax
  mov al, dh
  mov cx, 2560
  mul cx
  add di, ax
  mov ax, 0A000h
  mov es, ax
.cell:
  push si
  push di
  mov ch, 8
.row:
  mov ah, [cs:si]
  mov cl, 8
.dot:
  mov al, bh
  shl ah, 1
  jnc .background
  mov al, bl
.background:
  stosb
  dec cl
  jnz .dot
  inc si
  add di, 312
  dec ch
  jnz .row
  pop di
  pop si
  add di, 8
  dec bp
  jnz .cell
  ret

; ---------------------------------------------------------------- INT 21h
; Function 3Fh: BX = handle, DS:DX = buffer, CX = count. The handle's file
; entry found, the sector that holds the file position brought into DOS's
; buffer from the disk when it is not there (six registers of the disk
; controller programmed, its status read, 256 words taken from its data
; port), then the bytes copied.
DosInterrupt:
  sti
  cld
  push ds
  push es
  push si
  push di
  push bp
  push dx
  push cx
  push bx
  cmp ah, 3Fh
  jne .leave
  mov [cs:Destination], dx
  push cs
  pop es
  mov si, bx                  ; the process's handle table, then the file entry
  mov bl, [es:HandleTable + si]
  xor bh, bh
  mov ax, FileEntrySize
  mul bx
  mov bp, ax
  add bp, FileEntries
  mov ax, [es:bp + File.sizeLow]   ; bytes left: size - position, at most CX
  sub ax, [es:bp + File.positionLow]
  mov si, [es:bp + File.sizeHigh]
  sbb si, [es:bp + File.positionHigh]
  jnz .countKept
  cmp ax, cx
  jae .countKept
  mov cx, ax
.countKept:
  push cx
  mov ax, [es:bp + File.positionLow]
  mov dx, [es:bp + File.positionHigh]
  mov si, ax
  and si, 511
  shr dx, 1                   ; the sector: position / 512
  rcr ax, 1
  mov al, ah
  mov ah, dl
  cmp ax, [es:BufferSector]
  je .inBuffer
  mov [es:BufferSector], ax
  call ReadSector
.inBuffer:
  pop cx
  push ds
  pop es
  mov di, [cs:Destination]
  push cs
  pop ds
  add si, SectorBuffer
  mov ax, cx
  rep movsb
  add [cs:bp + File.positionLow], ax
  adc word [cs:bp + File.positionHigh], 0
.leave:
  pop bx
  pop cx
  pop dx
  pop bp
  pop di
  pop si
  pop es
  pop ds
  push bp                     ; success: the carry flag cleared in the flags IRET restores
  mov bp, sp
  and byte [bp+6], 0FEh
  pop bp
  iret

ReadSector:
  push di
  push si
  mov dx, 1F2h
  mov al, 1
  out dx, al
  inc dx
  mov al, [es:BufferSector]
  out dx, al
  inc dx
  mov al, [es:BufferSector + 1]
  out dx, al
  inc dx
  xor al, al
  out dx, al
  inc dx
  mov al, 0E0h
  out dx, al
  inc dx
  mov al, 20h
  out dx, al
.busy:
  in al, dx
  test al, 80h
  jnz .busy
  mov dx, 1F0h
  mov di, SectorBuffer
  mov cx, 256
  rep insw
  pop si
  pop di
  ret

struc File
  .positionLow  resw 1
  .positionHigh resw 1
  .sizeLow      resw 1
  .sizeHigh     resw 1
  .rest         resb 51
endstruc
FileEntrySize equ 59

HandleTable: db 0, 1, 2, 3, 4, 5, 0FFh, 0FFh
FileEntries:
  times 5 * FileEntrySize db 0
  dw 0, 0, 65078, 0           ; handle 5: the picture file
  times 51 db 0
BufferSector: dw 0FFFFh
Destination: dw 0
SectorBuffer: times 512 db 0

; The glyph tables' places: their contents do not change what is counted.
Font8x8:  times 256 * 8 db 0
Font8x16: times 256 * 16 db 0
Dac03:    times 768 db 0
Dac13:    times 768 db 0
