; A DOS program for the emulator comparison: mode 13h, the screen filled
; with all 256 colours, and the whole palette rotated by one entry at every
; vertical retrace (768 DAC writes a frame), until a key is pressed.
; nasm -f bin -o ROTATE.COM palette_rotation.asm
        org 100h
        mov ax, 13h
        int 10h
        mov ax, 0A000h
        mov es, ax
        xor di, di
        mov cx, 64000
fill:   mov ax, di              ; colour: the address's low byte, diagonal bands
        add al, ah
        stosb
        loop fill
        xor bl, bl              ; the rotation
frame:  mov dx, 3DAh
busy:   in al, dx               ; wait for the display, then for the next retrace
        test al, 8
        jnz busy
idle:   in al, dx
        test al, 8
        jz idle
        mov dx, 3C8h
        xor al, al
        out dx, al
        inc dx
        mov bh, bl
        mov cx, 256
entry:  mov al, bh              ; a colour wheel: red, green and blue a third apart
        shr al, 2
        out dx, al
        mov al, bh
        add al, 85
        shr al, 2
        out dx, al
        mov al, bh
        add al, 170
        shr al, 2
        out dx, al
        inc bh
        loop entry
        inc bl
        mov ah, 1
        int 16h
        jz frame
        xor ah, ah
        int 16h
        mov ax, 3
        int 10h
        ret
