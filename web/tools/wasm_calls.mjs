// The call graph of a WebAssembly module as its binary has it: the types, the imports, the
// function table, and for each defined function the functions it calls, the types it calls
// through the table, and the globals it reads and writes.

/// The parts of a WebAssembly module that its call graph needs.
export function parseModule(bytes) {
  let at = 0;
  const byte = () => bytes[at++];
  const unsigned = () => {
    let result = 0;
    let shift = 0;
    for (;;) {
      const next = byte();
      result += (next & 0x7f) * 2 ** shift;
      shift += 7;
      if ((next & 0x80) === 0) return result;
    }
  };
  const skipLeb = () => {
    while (byte() & 0x80) {
      // a byte with its high bit set is followed by another of the same number
    }
  };
  const name = () => {
    const length = unsigned();
    at += length;
    return new TextDecoder().decode(bytes.subarray(at - length, at));
  };
  const vector = (item) => Array.from({length: unsigned()}, item);

  if (bytes.readUInt32LE(0) !== 0x6d736100 || bytes.readUInt32LE(4) !== 1) {
    throw new Error('not a WebAssembly module');
  }
  at = 8;
  const module = {types: [], functionTypes: [], imports: [], table: [], bodies: []};
  while (at < bytes.length) {
    const id = byte();
    const size = unsigned();
    const end = at + size;
    if (id === 1) {
      module.types = vector(() => {
        if (byte() !== 0x60) throw new Error('a type that is no function type');
        const params = vector(byte).join(',');
        const results = vector(byte).join(',');
        return `${params}->${results}`;
      });
    } else if (id === 2) {
      for (let count = unsigned(); count > 0; --count) {
        name();  // the module it comes from
        const field = name();
        const kind = byte();
        if (kind === 0) {
          module.functionTypes.push(unsigned());
          module.imports.push(field);
        } else if (kind === 1 || kind === 2) {
          if (kind === 1) byte();  // a table's element type
          const limits = byte();
          skipLeb();
          if (limits & 1) skipLeb();
        } else {
          at += 2;  // a global's type and mutability
        }
      }
    } else if (id === 3) {
      for (const type of vector(unsigned)) module.functionTypes.push(type);
    } else if (id === 9) {
      for (let count = unsigned(); count > 0; --count) {
        const flags = unsigned();
        if (flags !== 0 && flags !== 2) throw new Error(`an element segment of kind ${flags}`);
        if (flags === 2) unsigned();
        skipConstant();
        if (flags === 2 && byte() !== 0) throw new Error('an element segment of no functions');
        module.table.push(...vector(unsigned));
      }
    } else if (id === 10) {
      module.bodies = vector(() => {
        const length = unsigned();
        const start = at;
        at += length;
        return {start, end: at};
      });
    }
    at = end;
  }

  // An offset expression: one constant instruction and `end`.
  function skipConstant() {
    const opcode = byte();
    if (opcode === 0x41 || opcode === 0x42 || opcode === 0x23) skipLeb();
    else throw new Error(`an offset of opcode ${opcode}`);
    if (byte() !== 0x0b) throw new Error('an offset of more than one instruction');
  }

  // What each defined function calls and which globals it reads and writes.
  const importCount = module.imports.length;
  module.functions = module.bodies.map(({start, end}, defined) => {
    at = start;
    const info = {index: importCount + defined, calls: new Set(), indirectTypes: new Set(),
                  globalsRead: new Set(), globalsWritten: []};
    for (let groups = unsigned(); groups > 0; --groups) {
      unsigned();
      byte();
    }
    while (at < end) instruction(info);
    return info;
  });
  return module;

  function instruction(info) {
    const opcode = byte();
    if (opcode === 0x10) {
      info.calls.add(unsigned());
    } else if (opcode === 0x11) {
      info.indirectTypes.add(unsigned());
      unsigned();
    } else if (opcode === 0x23) {
      info.globalsRead.add(unsigned());
    } else if (opcode === 0x24) {
      info.globalsWritten.push(unsigned());
    } else if ([0x02, 0x03, 0x04].includes(opcode)) {
      skipLeb();  // the block type, a value type or a type's index as a signed number
    } else if ([0x0c, 0x0d, 0x20, 0x21, 0x22, 0x25, 0x26, 0xd2].includes(opcode)) {
      unsigned();
    } else if (opcode === 0x0e) {
      vector(unsigned);
      unsigned();
    } else if (opcode === 0x1c) {
      vector(byte);
    } else if (opcode >= 0x28 && opcode <= 0x3e) {
      unsigned();
      unsigned();
    } else if (opcode === 0x3f || opcode === 0x40 || opcode === 0xd0) {
      byte();
    } else if (opcode === 0x41 || opcode === 0x42) {
      skipLeb();
    } else if (opcode === 0x43) {
      at += 4;
    } else if (opcode === 0x44) {
      at += 8;
    } else if (opcode === 0xfc) {
      const sub = unsigned();
      const immediates = {8: 2, 9: 1, 10: 2, 11: 1, 12: 2, 13: 1, 14: 2, 15: 1, 16: 1, 17: 1};
      for (let i = immediates[sub] ?? 0; i > 0; --i) unsigned();
      if (sub > 17) throw new Error(`unknown instruction 0xfc ${sub}`);
    } else if (!(opcode <= 0x01 || opcode === 0x05 || opcode === 0x0b || opcode === 0x0f ||
                 opcode === 0x1a || opcode === 0x1b || (opcode >= 0x45 && opcode <= 0xc4) ||
                 opcode === 0xd1)) {
      throw new Error(`unknown instruction 0x${opcode.toString(16)} at byte ${at - 1}`);
    }
  }
}
