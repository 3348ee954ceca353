; The run-time support that the compiled units call: the compiler's long
; arithmetic helpers (a long in BX:AX, the other operand at [DI]), the
; program's access to video memory and ports, the random numbers, and the
; wrappers that call the BIOS and DOS. Registers other than the result are
; kept, as the compiler expects.
bits 16
section .text

; The counting run stops here: every call made by the counter returns to it.
global _main
_main:
  hlt
extern UnitEntries
  dw UnitEntries            ; the units, so that the linker takes them

; BX:AX := BX:AX - [DI]
global lsubl, lsubul
lsubl:
lsubul:
  sub ax, [di]
  sbb bx, [di+2]
  ret

; BX:AX := BX:AX + [DI]
global laddl, laddul
laddl:
laddul:
  add ax, [di]
  adc bx, [di+2]
  ret

; BX:AX := BX:AX & [DI]
global landul
landul:
  and ax, [di]
  and bx, [di+2]
  ret

; BX:AX := -BX:AX
global lnegl
lnegl:
  neg bx
  neg ax
  sbb bx, 0
  ret

; The flags of BX:AX compared with [DI], unsigned.
global lcmpul
lcmpul:
  cmp bx, [di+2]
  jne .done
  cmp ax, [di]
.done:
  ret

; BX:AX shifted left, or right, by DI bits.
global lslul
lslul:
  push cx
  mov cx, di
  jcxz .done
.bit:
  shl ax, 1
  rcl bx, 1
  loop .bit
.done:
  pop cx
  ret

global lsrul
lsrul:
  push cx
  mov cx, di
  jcxz .done
.bit:
  shr bx, 1
  rcr ax, 1
  loop .bit
.done:
  pop cx
  ret

; The high 32 bits of the product of two 32-bit mantissas, in DX:AX.
global _MantissaProduct
_MantissaProduct:
  push bp
  mov bp, sp
  push si
  push di
  mov ax, [bp+4]          ; low * low: only its carry is kept
  mul word [bp+8]
  mov cx, dx
  mov ax, [bp+4]          ; low * high
  mul word [bp+10]
  add cx, ax
  adc dx, 0
  mov si, dx
  xor di, di
  mov ax, [bp+6]          ; high * low
  mul word [bp+8]
  add cx, ax
  adc si, dx
  adc di, 0
  mov ax, [bp+6]          ; high * high
  mul word [bp+10]
  add ax, si
  adc dx, di
  pop di
  pop si
  pop bp
  ret

; a * 2^31 / b for two mantissas, bit by bit, in DX:AX.
global _MantissaQuotient
_MantissaQuotient:
  push bp
  mov bp, sp
  push si
  push di
  mov ax, [bp+4]          ; the remainder in DI:SI:AX... kept as CX (carry), DI:SI
  mov si, ax
  mov di, [bp+6]
  xor cx, cx
  xor ax, ax              ; the quotient in DX:AX
  xor dx, dx
  push bp
  mov bx, 32
.bit:
  shl ax, 1
  rcl dx, 1
  or cx, cx               ; the remainder compared with b
  jnz .take
  cmp di, [bp+10]
  jb .next
  ja .take
  cmp si, [bp+8]
  jb .next
.take:
  sub si, [bp+8]
  sbb di, [bp+10]
  sbb cx, 0
  or ax, 1
.next:
  shl si, 1
  rcl di, 1
  rcl cx, 1
  dec bx
  jnz .bit
  pop bp
  pop di
  pop si
  pop bp
  ret

; A real normalized: its mantissa shifted left until the top bit is set
; (a word, then a byte, then bit by bit), the exponent lowered to match;
; zero keeps a zero exponent and sign.
global _Normalize
_Normalize:
  mov bx, sp
  mov bx, [bx+2]
  mov ax, [bx]
  mov dx, [bx+2]
  mov cx, [bx+4]
  or dx, dx
  jnz .byte
  or ax, ax
  jz .zero
  mov dx, ax
  xor ax, ax
  sub cx, 16
.byte:
  test dh, dh
  jnz .bit
  mov dh, dl
  mov dl, ah
  mov ah, al
  xor al, al
  sub cx, 8
.bit:
  test dh, 80h
  jnz .store
  shl ax, 1
  rcl dx, 1
  dec cx
  jmp .bit
.store:
  mov [bx], ax
  mov [bx+2], dx
  mov [bx+4], cx
  ret
.zero:
  mov [bx+4], ax
  mov [bx+6], ax
  ret

; AX := AX / BX, unsigned 16-bit.
global idiv_u
idiv_u:
  push dx
  xor dx, dx
  div bx
  pop dx
  ret

; AX := AX mod BX, signed 16-bit.
global imod
imod:
  push dx
  cwd
  idiv bx
  mov ax, dx
  pop dx
  ret

; BX:AX := BX:AX / [DI], signed 32-bit, truncating: the magnitudes divided
; (by two 32/16-bit divisions when the divisor fits in 16 bits, else bit by
; bit), the sign put back.
global ldivl
ldivl:
  push cx
  push dx
  push si
  push bp
  mov cx, [di]
  mov si, [di+2]
  xor bp, bp              ; bit 0: the result is negative
  or bx, bx
  jns .dividendPositive
  not ax
  not bx
  add ax, 1
  adc bx, 0
  xor bp, 1
.dividendPositive:
  or si, si
  jns .divisorPositive
  not cx
  not si
  add cx, 1
  adc si, 0
  xor bp, 1
.divisorPositive:
  or si, si
  jnz .wide
  push ax                 ; high word first, then the low word with the remainder
  mov ax, bx
  xor dx, dx
  div cx
  mov bx, ax
  pop ax
  div cx
  jmp .sign
.wide:                    ; shift and subtract, 32 steps
  push di
  xor dx, dx
  xor di, di
  push bp
  mov bp, 32
.step:
  shl ax, 1
  rcl bx, 1
  rcl dx, 1
  rcl di, 1
  cmp di, si
  jb .next
  ja .take
  cmp dx, cx
  jb .next
.take:
  sub dx, cx
  sbb di, si
  inc ax
.next:
  dec bp
  jnz .step
  pop bp
  pop di
.sign:
  test bp, 1
  jz .done
  not ax
  not bx
  add ax, 1
  adc bx, 0
.done:
  pop bp
  pop si
  pop dx
  pop cx
  ret

; The screen byte at an offset of segment A000h, as the program reads and
; writes it through its segment variable.
global _PeekScreen
_PeekScreen:
  mov bx, sp
  mov bx, [bx+2]
  mov es, [_SegA000]
  mov al, [es:bx]
  xor ah, ah
  ret

global _PokeScreen
_PokeScreen:
  mov bx, sp
  mov al, [bx+4]
  mov bx, [bx+2]
  mov es, [_SegA000]
  mov [es:bx], al
  ret

; A byte written to a port.
global _PortOut
_PortOut:
  push bp
  mov bp, sp
  mov dx, [bp+4]
  mov al, [bp+6]
  out dx, al
  pop bp
  ret

; A byte read from a port.
global _PortIn
_PortIn:
  push bp
  mov bp, sp
  mov dx, [bp+4]
  in al, dx
  xor ah, ah
  pop bp
  ret

; RandomBelow(n): state := state * 134775813 + 1 (mod 2^32), then the high
; word of state * n. The 32-bit product from three 16-bit products.
global _RandomBelow
_RandomBelow:
  push bp
  mov bp, sp
  push si
  push di
  mov ax, [_RandomState]
  mov bx, 8405h
  mul bx                  ; low * low
  mov si, ax
  mov di, dx
  mov ax, [_RandomState]
  mov bx, 808h
  mul bx                  ; low * high
  add di, ax
  mov ax, [_RandomState+2]
  mov bx, 8405h
  mul bx                  ; high * low
  add di, ax
  add si, 1
  adc di, 0
  mov [_RandomState], si
  mov [_RandomState+2], di
  mov bx, [bp+4]          ; (state * n) div 2^32: high * n plus the carry of low * n
  mov ax, si
  mul bx
  mov si, dx
  mov ax, di
  mul bx
  add ax, si
  adc dx, 0
  mov ax, dx
  pop di
  pop si
  pop bp
  ret

; The run-time's file read: INT 21h function 3Fh for a block, the count
; read returned (0 at the end of the file).
global _DosRead
_DosRead:
  push bp
  mov bp, sp
  mov bx, [bp+4]
  mov dx, [bp+6]
  mov cx, [bp+8]
  mov ah, 3Fh
  int 21h
  jnc .read
  xor ax, ax
.read:
  pop bp
  ret

; The program's BIOS calls: set the cursor of page 0, write a character
; once at the cursor (colour in BL, the second byte in BH), set a mode,
; write a character as a teletype.
global _PlaceCursor
_PlaceCursor:
  push bp
  mov bp, sp
  mov dl, [bp+4]
  mov dh, [bp+6]
  xor bh, bh
  mov ah, 2
  int 10h
  pop bp
  ret

global _PutGlyph
_PutGlyph:
  push bp
  mov bp, sp
  mov al, [bp+4]
  mov bl, [bp+6]
  mov bh, [bp+8]
  mov cx, 1
  mov ah, 0Ah
  int 10h
  pop bp
  ret

global _SetMode
_SetMode:
  push bp
  mov bp, sp
  mov al, [bp+4]
  xor ah, ah
  int 10h
  pop bp
  ret

global _Teletype
_Teletype:
  push bp
  mov bp, sp
  mov al, [bp+4]
  mov bl, 7
  mov ah, 0Eh
  int 10h
  pop bp
  ret

; The run-time's console in text mode writes to video memory itself: a
; character with the current attribute at the cursor, the cursor moved on.
global _ConsoleCharacter
_ConsoleCharacter:
  push bp
  mov bp, sp
  push di
  mov al, [_ConsoleRow]
  mov bl, 80
  mul bl
  add al, [_ConsoleColumn]
  adc ah, 0
  shl ax, 1
  mov di, ax
  mov es, [_SegB800]
  mov al, [bp+4]
  mov ah, [_TextAttribute]
  stosw
  inc byte [_ConsoleColumn]
  cmp byte [_ConsoleColumn], 80
  jb .done
  mov byte [_ConsoleColumn], 0
  inc byte [_ConsoleRow]
.done:
  pop di
  pop bp
  ret

; The page scrolled up a row, the last row blank in the current attribute.
global _ConsoleScroll
_ConsoleScroll:
  push si
  push di
  push ds
  mov es, [_SegB800]
  mov ah, [_TextAttribute]
  mov ds, [_SegB800]
  xor di, di
  mov si, 160
  mov cx, 24 * 80
  rep movsw
  pop ds
  mov al, ' '
  mov cx, 80
  rep stosw
  pop di
  pop si
  ret

section .data
global _SegB800
_SegB800: dw 0B800h
_ConsoleRow: db 0
_ConsoleColumn: db 0
_TextAttribute: db 07h
global _SegA000
_SegA000: dw 0A000h
global _RandomState
_RandomState: dd 0
