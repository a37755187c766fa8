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
import {fileURLToPath} from 'node:url';

import {irCallGraph} from './ir_calls.mjs';
import {parseModule} from './wasm_calls.mjs';

/// `value` added to the set of `key` in `map`.
function addTo(map, key, value) {
  if (!map.has(key)) map.set(key, new Set());
  map.get(key).add(value);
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
    if (callee !== null) addTo(callers, callee, caller);
  };
  const tableOfType = new Map();
  const outsideIr = [];  // the table's functions that the IR does not define
  for (const index of module.table) {
    addTo(tableOfType, module.types[module.functionTypes[index]], index);
    if (nodeOfIndex(index).startsWith('module')) outsideIr.push(index);
  }
  const ofSignature = new Map();
  for (const name of ir.addressTaken) addTo(ofSignature, ir.functions.get(name).signature, name);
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
export function symbolMap(text) {
  const names = new Map();
  for (const line of text.split('\n')) {
    const colon = line.indexOf(':');
    // The map writes a byte that is no part of a C identifier as \ and two hex digits.
    const name = line.slice(colon + 1).replace(
        /\\([0-9a-f]{2})/g, (escape, hex) => String.fromCharCode(parseInt(hex, 16)));
    if (colon > 0) names.set(Number(line.slice(0, colon)), name);
  }
  return names;
}

function indexOfName(names, wanted) {
  const found = [...names].find(([, name]) => name === wanted);
  if (found === undefined) throw new Error(`no function ${wanted}`);
  return found[0];
}

/// The list for a module linked without Asyncify: its functions that can reach one of the
/// imports named `imports`, each as em++ reads a name.
export function asyncifyList(module, names, ir, imports) {
  const found = reaching(module, names, ir, imports.map((name) => indexOfName(names, name)));
  if (found.length === 0) throw new Error(`no function calls ${imports.join(' or ')}`);
  return found.map((index) => listed(names.get(index)));
}

/// The names of the functions of a module linked with Asyncify that can reach one of the
/// imports named `imports` and do not read Asyncify's state, which its start of an unwind sets.
export function uninstrumented(module, names, ir, imports) {
  const defined = (index) => module.functions[index - module.imports.length];
  const [state] = defined(indexOfName(names, 'asyncify_start_unwind')).globalsWritten;
  return reaching(module, names, ir, imports.map((name) => indexOfName(names, name)))
      .filter((index) => !defined(index).globalsRead.has(state))
      .map((index) => names.get(index) ?? `function ${index}`);
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [mode, path, symbols, irPath, ...rest] = process.argv.slice(2);
  try {
    const module = parseModule(readFileSync(path));
    const names = symbolMap(readFileSync(symbols, 'utf8'));
    const ir = irCallGraph(readFileSync(irPath, 'utf8'));
    if (mode === 'list') {
      const [listPath, ...imports] = rest;
      const list = asyncifyList(module, names, ir, imports);
      writeFileSync(listPath, list.map((name) => `${name}\n`).join(''));
    } else if (mode === 'check') {
      const missed = uninstrumented(module, names, ir, rest);
      if (missed.length > 0) {
        throw new Error(`not instrumented, though they can reach ${rest.join(' or ')}: ` +
                        missed.join(', '));
      }
    } else {
      throw new Error(`unknown mode ${mode}`);
    }
  } catch (error) {
    console.error(`${path}: ${error.message}`);
    process.exit(1);
  }
}
