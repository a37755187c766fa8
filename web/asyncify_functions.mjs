// The functions that Asyncify must instrument: every one that may be on the stack when an
// asynchronous import is called, found from the program's call graph. A direct call is an
// edge. A call through a pointer may reach any function whose address is taken and whose
// signature is the call's; the signatures are those of the program's IR (ir_calls.mjs), where
// a virtual read and a virtual write of the console differ, as in WebAssembly they may not.
// A function of the module that the IR does not define (the C library's, the linker's) is taken
// as WebAssembly has it, where a call through the table may reach any function of its type.
//
//   node asyncify_functions.mjs list MODULE.wasm SYMBOLS IR LIST IMPORT...
//     writes to LIST, one a line, the names of the functions of MODULE (linked without
//     Asyncify) that can reach one of the imports IMPORT
//   node asyncify_functions.mjs check MODULE.wasm SYMBOLS IR IMPORT...
//     fails unless every function of MODULE (linked with Asyncify) that can reach one of the
//     imports reads Asyncify's state, that is, was instrumented
//
// SYMBOLS is the linker's map of the module's function names (em++ --emit-symbol-map), in the
// form the list is matched against: the names as the IR has them, not demangled (the linker's
// --no-demangle), and the module's own names of its imports and exports shortened. IR is the
// text (llvm-dis) of the bitcode that the same link generated the module from (the linker's
// --save-temps).
//
// A name missing from the list only draws a warning from the linker and leaves its function as
// it was, where an unwind through it would break the run at its first read: the check is what
// makes an incomplete list fail the build.

import {readFileSync, writeFileSync} from 'node:fs';

import {irCallGraph} from './ir_calls.mjs';

/// The parts of a WebAssembly module that its call graph needs.
function parseModule(bytes) {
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
    while (byte() & 0x80) {}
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

/// The defined functions of `module` that can reach one of the imports `targets` (their
/// indexes); `names` are its functions' names, `ir` the call graph of the program's IR.
function reaching(module, names, ir, targets) {
  const indexOf = new Map([...names].map(([index, name]) => [name, index]));
  // A function of the module is the IR's function of its name, where the IR defines one (a
  // copy the linker made has a suffix); else it is the module's own.
  const irName = (name) => [name, name.replace(/\.\d+$/, '')].find(
      (each) => ir.functions.get(each)?.defined);
  const nodeOfIndex = (index) => {
    const name = irName(names.get(index) ?? '');
    return name === undefined ? `module ${index}` : `ir ${name}`;
  };
  // A function the IR only declares is the module's function of that name (an intrinsic,
  // which none is, calls nothing).
  const nodeOfName = (name) => {
    if (ir.functions.get(name)?.defined) return `ir ${name}`;
    return indexOf.has(name) ? nodeOfIndex(indexOf.get(name)) : null;
  };

  const callers = new Map();  // callee: the functions that may call it
  const edge = (caller, callee) => {
    if (callee === null) return;
    if (!callers.has(callee)) callers.set(callee, new Set());
    callers.get(callee).add(caller);
  };
  const tableOfType = new Map();
  const outsideIr = [];  // the table's functions that the IR does not define
  for (const index of module.table) {
    const type = module.types[module.functionTypes[index]];
    if (!tableOfType.has(type)) tableOfType.set(type, []);
    tableOfType.get(type).push(index);
    if (nodeOfIndex(index).startsWith('module')) outsideIr.push(index);
  }
  const ofSignature = new Map();
  for (const name of ir.addressTaken) {
    const {signature} = ir.functions.get(name);
    if (!ofSignature.has(signature)) ofSignature.set(signature, []);
    ofSignature.get(signature).push(name);
  }
  for (const [name, {defined, calls, pointerCalls}] of ir.functions) {
    if (!defined) continue;
    const caller = `ir ${name}`;
    for (const callee of calls) edge(caller, nodeOfName(callee));
    for (const signature of pointerCalls) {
      for (const callee of ofSignature.get(signature) ?? []) edge(caller, nodeOfName(callee));
      // A pointer from outside the IR may be to any such function.
      for (const index of outsideIr) edge(caller, nodeOfIndex(index));
    }
  }
  for (const info of module.functions) {
    const caller = nodeOfIndex(info.index);
    for (const callee of info.calls) edge(caller, nodeOfIndex(callee));
    // The IR's own calls through pointers are the IR's, as above.
    if (caller.startsWith('ir')) continue;
    for (const type of info.indirectTypes) {
      for (const callee of tableOfType.get(module.types[type]) ?? []) {
        edge(caller, nodeOfIndex(callee));
      }
    }
  }

  const found = new Set();
  const pending = [];
  for (const target of targets) {
    if (target >= module.imports.length) throw new Error(`function ${target} is no import`);
    pending.push(nodeOfIndex(target));
  }
  while (pending.length > 0) {
    const node = pending.pop();
    if (found.has(node)) continue;
    found.add(node);
    pending.push(...(callers.get(node) ?? []));
  }
  return module.functions.map(({index}) => index).filter(
      (index) => found.has(nodeOfIndex(index)));
}

/// A name as em++ reads it in a list: it turns each . into a blank, # into & and ? into a
/// comma, and a * matches anything. So a blank, & and comma are written so, and a character
/// that would be read as another stands as *.
function listed(name) {
  return name.replace(/[.#?]/g, '*').replace(/ /g, '.').replace(/&/g, '#').replace(/,/g, '?');
}

/// The function names of a symbol map, by index: one `index:name` a line.
function symbolMap(path) {
  const names = new Map();
  for (const line of readFileSync(path, 'utf8').split('\n')) {
    const colon = line.indexOf(':');
    // The map writes a byte that is no part of a C identifier as \ and two hex digits.
    const text = line.slice(colon + 1).replace(
        /\\([0-9a-f]{2})/g, (escape, hex) => String.fromCharCode(parseInt(hex, 16)));
    if (colon > 0) names.set(Number(line.slice(0, colon)), text);
  }
  return names;
}

const [mode, path, symbols, irPath, ...rest] = process.argv.slice(2);
try {
  const module = parseModule(readFileSync(path));
  const names = symbolMap(symbols);
  const ir = irCallGraph(readFileSync(irPath, 'utf8'));
  const indexOf = (wanted) => {
    const found = [...names].find(([, text]) => text === wanted);
    if (found === undefined) throw new Error(`no function ${wanted}`);
    return found[0];
  };
  const nameOf = (index) => names.get(index) ?? `function ${index}`;
  if (mode === 'list') {
    const [listPath, ...imports] = rest;
    const found = reaching(module, names, ir, imports.map(indexOf));
    if (found.length === 0) throw new Error(`no function calls ${imports.join(' or ')}`);
    writeFileSync(listPath, found.map((index) => `${listed(nameOf(index))}\n`).join(''));
  } else if (mode === 'check') {
    const start = module.functions[indexOf('asyncify_start_unwind') - module.imports.length];
    const [state] = start.globalsWritten;
    const missed = reaching(module, names, ir, rest.map(indexOf)).filter(
        (index) => !module.functions[index - module.imports.length].globalsRead.has(state));
    if (missed.length > 0) {
      throw new Error(`not instrumented, though they can reach ${rest.join(' or ')}: ` +
                      missed.map(nameOf).join(', '));
    }
  } else {
    throw new Error(`unknown mode ${mode}`);
  }
} catch (error) {
  console.error(`${path}: ${error.message}`);
  process.exit(1);
}
