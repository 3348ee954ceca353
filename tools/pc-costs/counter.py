"""Runs our 16-bit units in a CPU emulator and counts what they do: each
instruction by class with its clocks on every period processor, and each
video-memory and port access by width. The counts go to the tally of the
unit being run; a unit's own calls can be tallied apart (call frames), and
a routine can be split into steps at marked addresses."""

import collections

import capstone
import unicorn
from capstone import x86_const as cx
from unicorn import x86_const as ux

import timings

CODE_SEGMENT = 0x1000
BIOS_SEGMENT = 0xF000
VIDEO_START, VIDEO_END = 0xA0000, 0xBFFFF
DISK_PORTS = range(0x1F0, 0x1F8)

ALU = {"add", "sub", "and", "or", "xor", "adc", "sbb", "cmp", "test"}
SHIFTS = {"shl", "shr", "sar", "sal", "rol", "ror", "rcl", "rcr"}
CONDITIONAL = {"je", "jne", "jb", "jae", "jbe", "ja", "jl", "jge", "jle", "jg", "js", "jns", "jo", "jno",
               "jp", "jnp", "jcxz"}
LOOPS = {"loop", "loope", "loopne"}
STRINGS = {"movsb": "movs", "movsw": "movs", "stosb": "stos", "stosw": "stos", "lodsb": "lods",
           "lodsw": "lods", "insb": "ins", "insw": "ins"}
FLAGS = {"cld", "std", "clc", "stc", "cmc"}


class Tally:
    """What a unit did: clocks per processor, instructions by class, video
    and port accesses by kind and width."""

    def __init__(self):
        self.clocks = [0.0, 0.0, 0.0]
        self.classes = collections.Counter()
        self.accesses = collections.Counter()
        self.instructions = 0
        # The block parts run into this tally and how often, added up by
        # settle(): counting a run is much cheaper than adding its classes.
        self.runs = collections.Counter()

    def add_class(self, name, count=1):
        self.classes[name] += count
        for i, c in enumerate(timings.CLOCKS[name]):
            self.clocks[i] += c * count

    def run(self, part):
        self.runs[part] += 1

    def settle(self):
        runs, self.runs = self.runs, collections.Counter()
        for part, count in runs.items():
            self.merge(part, float(count))

    def merge(self, other, factor=1.0):
        if other.runs:
            other.settle()
        for i in range(3):
            self.clocks[i] += other.clocks[i] * factor
        for k, v in other.classes.items():
            self.classes[k] += v * factor
        for k, v in other.accesses.items():
            self.accesses[k] += v * factor
        self.instructions += other.instructions * factor

    def scaled(self, factor):
        t = Tally()
        t.merge(self, factor)
        return t

    def minus(self, other):
        t = Tally()
        t.merge(self)
        t.merge(other, -1.0)
        return t


def _operand_kinds(insn):
    return [o.type for o in insn.operands]


def classify(insn):
    """The instruction's classes (a list, for prefixes) and what its timing
    depends on at run time: 'branch', 'loop', 'rep' or 'multiply'."""
    m = insn.mnemonic
    kinds = _operand_kinds(insn)
    mem = [k == cx.X86_OP_MEM for k in kinds]
    classes, dynamic = [], None
    if insn.prefix[1] not in (0, 0xF3, 0xF2):
        classes.append("prefix")
    sreg = any(o.type == cx.X86_OP_REG and insn.reg_name(o.reg) in ("es", "ds", "ss", "cs")
               for o in insn.operands)
    if m.startswith("rep ") or m in STRINGS:
        base = m.split()[-1]
        kind = STRINGS[base]
        if m.startswith("rep "):
            classes.append("rep %s setup" % kind)
            dynamic = ("rep", kind)
        else:
            classes.append(kind)
    elif m in ("mov", "nop"):
        if m == "nop":
            classes.append("mov r,r")
        elif sreg and insn.operands[0].type == cx.X86_OP_REG and insn.reg_name(insn.operands[0].reg) in (
                "es", "ds", "ss", "cs"):
            classes.append("mov sreg,m" if mem[1] else "mov sreg,r")
        elif sreg:
            classes.append("mov r,sreg")
        elif mem[0]:
            classes.append("mov m,r")
        elif mem[1]:
            classes.append("mov r,m")
        else:
            classes.append("mov r,r")
    elif m in ALU:
        if mem[0]:
            classes.append("cmp m,r" if m in ("cmp", "test") else "alu m,r")
        elif len(mem) > 1 and mem[1]:
            classes.append("alu r,m")
        else:
            classes.append("alu r,r")
    elif m in ("inc", "dec", "neg", "not"):
        classes.append("inc m" if mem[0] else "inc r")
    elif m == "lea":
        classes.append("lea")
    elif m == "xchg":
        classes.append("xchg r,r")
    elif m in ("cbw", "cwde"):  # the disassembler names some 16-bit forms by their 32-bit ones
        classes.append("cbw")
    elif m in ("cwd", "cdq"):
        classes.append("cwd")
    elif m in SHIFTS:
        if mem[0]:
            classes.append("shift m")
        elif m in ("rcl", "rcr"):
            classes.append("rotate carry r,1")
        elif len(insn.operands) > 1 and insn.operands[1].type == cx.X86_OP_REG:
            classes.append("shift r,cl")
        else:
            classes.append("shift r,imm")
    elif m == "push":
        classes.append("push m" if mem[0] else ("push sreg" if sreg else "push r"))
    elif m == "pop":
        classes.append("pop m" if mem[0] else ("pop sreg" if sreg else "pop r"))
    elif m == "pushf":
        classes.append("pushf")
    elif m == "popf":
        classes.append("popf")
    elif m in CONDITIONAL:
        dynamic = ("branch", "jcc")
    elif m in LOOPS:
        dynamic = ("branch", "loop")
    elif m == "jmp":
        classes.append("jmp")
    elif m == "call":
        classes.append("call m" if mem[0] else "call")
    elif m == "ret":
        classes.append("ret imm" if kinds else "ret")
    elif m == "retf":
        classes.append("retf imm")
    elif m in ("mul", "imul"):
        if len(insn.operands) == 3:
            classes.append("imul r,r,imm")
        else:
            dynamic = ("multiply", insn.operands[0].size == 2)
    elif m in ("div", "idiv"):
        classes.append("%s %s" % (m, "r16" if insn.operands[0].size == 2 else "r8"))
    elif m == "in":
        classes.append("in")
    elif m == "out":
        classes.append("out")
    elif m == "int":
        classes.append("int")
    elif m == "iret":
        classes.append("iret")
    elif m in FLAGS:
        classes.append("flag")
    elif m in ("cli", "sti"):
        classes.append("interrupt flag")
    elif m == "hlt":
        pass
    else:
        raise ValueError("no timing for %s %s" % (m, insn.op_str))
    return classes, dynamic


def _pipe_name(insn):
    m = insn.mnemonic
    if m in CONDITIONAL:
        return "jcc"
    return m


class Block:
    """A block as the emulator runs it: its straight-line parts (split where
    a step of a routine begins), and what its last instruction decides."""

    def __init__(self, segments, branch, rep, fallthrough):
        self.segments = segments  # [(the step that begins there or None, Tally)]
        self.branch = branch  # (address, kind) of a closing conditional branch, or None
        self.rep = rep  # (address, kind) of a closing repeated string instruction, or None
        self.fallthrough = fallthrough


class Frame:
    def __init__(self, name, return_address, stack_after):
        self.name = name
        self.return_address = return_address
        self.stack_after = stack_after
        self.tally = Tally()
        self.steps = {}
        self.calls = collections.Counter()

    def settle(self):
        self.tally.settle()
        for tally in self.steps.values():
            tally.settle()


class Machine:
    """Our program at 1000h:0000h, our BIOS and DOS at F000h:0000h, the
    vector table pointing at them, and the counting hooks."""

    def __init__(self, program, bios, symbols):
        self.symbols = symbols
        self.uc = unicorn.Uc(unicorn.UC_ARCH_X86, unicorn.UC_MODE_16)
        self.uc.mem_map(0, 0x110000)
        self.uc.mem_write(CODE_SEGMENT * 16, program)
        self.uc.mem_write(BIOS_SEGMENT * 16, bios)
        words = [int.from_bytes(bios[i:i + 2], "little") for i in range(0, 14, 2)]
        self.vectors = {0x10: words[0], 0x21: words[1]}
        self.step_markers = {BIOS_SEGMENT * 16 + w: name for w, name in
                             zip(words[2:], ("registers", "dac", "clear", "font", "done"))}
        self.md = capstone.Cs(capstone.CS_ARCH_X86, capstone.CS_MODE_16)
        self.md.detail = True
        self.blocks = {}
        self.btb = collections.defaultdict(int)
        self.pending = None
        self.frames = []
        self.root = Frame("root", None, None)
        self.entries = {}
        self.on_return = None
        self.port_values = {}
        self.uc.hook_add(unicorn.UC_HOOK_BLOCK, self._block)
        self.uc.hook_add(unicorn.UC_HOOK_INTR, self._interrupt)
        self.uc.hook_add(unicorn.UC_HOOK_MEM_READ | unicorn.UC_HOOK_MEM_WRITE, self._video,
                         begin=VIDEO_START, end=VIDEO_END)
        self.uc.hook_add(unicorn.UC_HOOK_INSN, self._port_in, None, 1, 0, ux.UC_X86_INS_IN)
        self.uc.hook_add(unicorn.UC_HOOK_INSN, self._port_out, None, 1, 0, ux.UC_X86_INS_OUT)
        self.multiply_sites = set()
        self.multiplies = {}  # address: (the instruction, its register operand's id or None)
        self.flush = None

    # -- the hooks ---------------------------------------------------------
    def _top(self):
        return self.frames[-1] if self.frames else self.root

    def _block(self, uc, address, size, _):
        # The stack pointer is read only where a frame may end or begin.
        sp = None
        if self.pending:
            tally, branch_address, kind, fallthrough = self.pending
            self._settle_branch(tally, branch_address, kind, address != fallthrough)
            self.pending = None
        while self.frames and address == self.frames[-1].return_address:
            if sp is None:
                sp = uc.reg_read(ux.UC_X86_REG_SP)
            if sp != self.frames[-1].stack_after:
                break
            self._returned(self.frames.pop())
        if address in self.entries:
            if sp is None:
                sp = uc.reg_read(ux.UC_X86_REG_SP)
            name = self.entries[address]
            ss = uc.reg_read(ux.UC_X86_REG_SS)
            ip = int.from_bytes(bytes(uc.mem_read(ss * 16 + sp, 2)), "little")
            self._top().calls[name] += 1
            self.frames.append(Frame(name, uc.reg_read(ux.UC_X86_REG_CS) * 16 + ip, sp + 2))
        block = self.blocks.get((address, size))
        if block is None:
            block = self._decode(address, size)
            self.blocks[(address, size)] = block
            if self.flush:
                uc.ctl_remove_cache(*self.flush)
                self.flush = None
        frame = self._top()
        if block.rep and block.rep[0] == address:
            # A repeated string instruction goes on with its next element.
            frame.tally.add_class("rep %s element" % block.rep[1])
            return
        for marker, tally in block.segments:
            if marker:
                frame.steps[marker] = Tally()
                frame.tally = frame.steps[marker]
            frame.tally.run(tally)
        if block.branch:
            self.pending = (frame.tally, block.branch[0], block.branch[1], block.fallthrough)

    def _settle_branch(self, tally, address, kind, taken):
        name = "%s %s" % (kind, "taken" if taken else "not taken")
        tally.add_class(name)
        if kind == "jcc":
            counter = self.btb[address]
            predicted = counter >= 2
            if predicted != taken:
                tally.clocks[2] += timings.MISPREDICT_CLOCKS
            self.btb[address] = min(counter + 1, 3) if taken else max(counter - 1, 0)

    def _returned(self, frame):
        frame.settle()
        if self.on_return:
            self.on_return(frame, self._top())

    def _multiply(self, uc, address, size, _):
        site = self.multiplies.get(address)
        if site is None:
            insn = next(self.md.disasm(bytes(uc.mem_read(address, size)), address))
            operand = insn.operands[0]
            register = getattr(ux, "UC_X86_REG_" + insn.reg_name(operand.reg).upper()) \
                if operand.type == cx.X86_OP_REG else None
            site = self.multiplies[address] = (insn, register)
        insn, register = site
        operand = insn.operands[0]
        if register is not None:
            value = uc.reg_read(register)
        else:
            value = self._memory_operand(uc, insn, operand)
        wide = operand.size == 2
        if insn.mnemonic == "imul":
            bits = 16 if wide else 8
            if value >> (bits - 1):
                value = (1 << bits) - value
        tally = self._top().tally
        tally.classes["mul r16" if wide else "mul r8"] += 1
        for i, cpu in enumerate(timings.CPUS):
            tally.clocks[i] += timings.multiply_clocks(cpu, value, wide)

    def _memory_operand(self, uc, insn, operand):
        mem = operand.mem
        offset = mem.disp
        for reg in (mem.base, mem.index):
            if reg:
                offset += uc.reg_read(getattr(ux, "UC_X86_REG_" + insn.reg_name(reg).upper()))
        segment = insn.reg_name(mem.segment) if mem.segment else (
            "ss" if mem.base and insn.reg_name(mem.base) == "bp" else "ds")
        base = uc.reg_read(getattr(ux, "UC_X86_REG_" + segment.upper())) * 16
        data = bytes(uc.mem_read(base + (offset & 0xFFFF), operand.size))
        return int.from_bytes(data, "little")

    def _interrupt(self, uc, number, _):
        if number not in self.vectors:
            raise RuntimeError("interrupt %02Xh has no handler" % number)
        sp = uc.reg_read(ux.UC_X86_REG_SP) - 6
        ss = uc.reg_read(ux.UC_X86_REG_SS)
        frame = (uc.reg_read(ux.UC_X86_REG_IP).to_bytes(2, "little") +
                 uc.reg_read(ux.UC_X86_REG_CS).to_bytes(2, "little") +
                 (uc.reg_read(ux.UC_X86_REG_FLAGS) & 0xFFFF).to_bytes(2, "little"))
        uc.mem_write(ss * 16 + sp, frame)
        uc.reg_write(ux.UC_X86_REG_SP, sp)
        uc.reg_write(ux.UC_X86_REG_CS, BIOS_SEGMENT)
        uc.reg_write(ux.UC_X86_REG_IP, self.vectors[number])

    def _video(self, uc, access, address, size, value, _):
        kind = "video write" if access == unicorn.UC_MEM_WRITE else "video read"
        self._top().tally.accesses[(kind, size * 8)] += 1

    def _port_in(self, uc, port, size, _):
        device = "disk" if port in DISK_PORTS else "vga"
        self._top().tally.accesses[("port in " + device, size * 8)] += 1
        return self.port_values.get(port, 0)

    def _port_out(self, uc, port, size, value, _):
        device = "disk" if port in DISK_PORTS else "vga"
        self._top().tally.accesses[("port out " + device, size * 8)] += 1

    # -- decoding ----------------------------------------------------------
    def _decode(self, address, size):
        code = bytes(self.uc.mem_read(address, size))
        insns = list(self.md.disasm(code, address))
        segments = [(self.step_markers.get(address), Tally())]
        branch = rep = None
        previous = None  # the Pentium's last instruction in the U pipe, if the V pipe is free
        for insn in insns:
            if insn.address != address and insn.address in self.step_markers:
                segments.append((self.step_markers[insn.address], Tally()))
                previous = None
            tally = segments[-1][1]
            classes, dynamic = classify(insn)
            tally.instructions += 1
            before = tally.clocks[2]
            for name in classes:
                tally.add_class(name)
            own = tally.clocks[2] - before
            pipe = _pipe_name(insn)
            if previous and pipe in timings.PAIR_V and not classes.count("prefix") and \
                    not self._depends(previous[0], insn):
                # Issued beside the previous instruction in the V pipe.
                tally.clocks[2] -= min(own, previous[1])
                previous = None
            elif pipe in timings.PAIR_U and "prefix" not in classes and dynamic is None:
                previous = (insn, own)
            else:
                previous = None
            if dynamic:
                if dynamic[0] == "branch":
                    branch = (insn.address, dynamic[1])
                elif dynamic[0] == "rep":
                    rep = (insn.address, dynamic[1])
                elif dynamic[0] == "multiply":
                    if insn.address not in self.multiply_sites:
                        # The hook takes effect once the block is translated again; this
                        # first run of it is charged the longest multiply.
                        self.multiply_sites.add(insn.address)
                        self.uc.hook_add(unicorn.UC_HOOK_CODE, self._multiply, begin=insn.address,
                                         end=insn.address)
                        self._top().tally.add_class("mul r16" if dynamic[1] else "mul r8")
                        self.flush = (address, address + size)
        last = insns[-1]
        return Block(segments, branch, rep, last.address + last.size)

    @staticmethod
    def _depends(first, second):
        _, written = first.regs_access()
        read, written2 = second.regs_access()
        flags = cx.X86_REG_EFLAGS
        written = set(written) - {flags}
        return bool(written & (set(read) | set(written2)) - {flags})

    # -- running -----------------------------------------------------------
    def track(self, name):
        """Calls of a routine of the program get a frame of their own."""
        self.entries[CODE_SEGMENT * 16 + self.symbols["_" + name]] = name

    def poke(self, name, data):
        self.uc.mem_write(CODE_SEGMENT * 16 + self.symbols[name], bytes(data))

    def call(self, name, *args):
        """Runs a routine of the program with its arguments; its work is in
        the returned tally, the tallies of the frames it made in `frames`."""
        uc = self.uc
        for reg in (ux.UC_X86_REG_CS, ux.UC_X86_REG_DS, ux.UC_X86_REG_ES, ux.UC_X86_REG_SS):
            uc.reg_write(reg, CODE_SEGMENT)
        sp = 0xFFF0
        stack = b"".join(int(a & 0xFFFF).to_bytes(2, "little") for a in args)
        stack = self.symbols["_main"].to_bytes(2, "little") + stack
        sp -= len(stack)
        uc.mem_write(CODE_SEGMENT * 16 + sp, stack)
        uc.reg_write(ux.UC_X86_REG_SP, sp)
        self.root = Frame("root", None, None)
        self.frames = []
        self.pending = None
        # The call itself, as the caller makes it: the arguments pushed, the
        # call, the arguments dropped afterwards.
        for _ in args:
            self.root.tally.add_class("push r")
        self.root.tally.add_class("call")
        self.root.tally.add_class("alu r,r")
        self.root.tally.instructions += len(args) + 2
        entry = CODE_SEGMENT * 16 + self.symbols["_" + name]
        uc.reg_write(ux.UC_X86_REG_IP, self.symbols["_" + name])
        uc.emu_start(entry, CODE_SEGMENT * 16 + self.symbols["_main"])
        if self.pending:
            tally, address, kind, fallthrough = self.pending
            self._settle_branch(tally, address, kind, True)
            self.pending = None
        while self.frames:  # the routine called, if it is tracked, returned to the stop
            self._returned(self.frames.pop())
        self.root.settle()
        return self.root
