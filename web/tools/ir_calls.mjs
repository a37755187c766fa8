// The call graph of a program in LLVM's textual IR (llvm-dis of the linker's bitcode before
// code generation): for each function defined there, the functions it calls by name and the
// signatures of its calls through a pointer, and the functions whose address is taken, with
// their signatures.
//
// The IR keeps what WebAssembly loses: there a virtual read and a virtual write of the console
// may both be a function of four i32s, while here one returns its result in a TransferResult
// and takes a span, the other a WriteResult and a string_view. A call through a pointer may
// reach any function whose address is taken and whose signature is the call's. A signature is
// the return type and each parameter's type, where a pointer is any pointer (the `this` of an
// override is its own class), but a structure passed or returned in memory (byval, sret) is
// named by its type: an override takes and returns exactly what the method it overrides does.

/// The text of `line` from `start` up to the bracket that closes the one at `start`.
function balanced(line, start) {
  const closing = {'(': ')', '[': ']', '{': '}', '<': '>'};
  const stack = [];
  for (let at = start; at < line.length; ++at) {
    const character = line[at];
    if (character === '"') {
      at = line.indexOf('"', at + 1);
    } else if (character in closing) {
      stack.push(closing[character]);
    } else if (character === stack.at(-1)) {
      stack.pop();
      if (stack.length === 0) return line.slice(start, at + 1);
    }
  }
  throw new Error(`no closing bracket in: ${line}`);
}

/// `text` split at its commas outside brackets and quotes.
function splitList(text) {
  const items = [];
  let depth = 0;
  let from = 0;
  for (let at = 0; at < text.length; ++at) {
    const character = text[at];
    if (character === '"') at = text.indexOf('"', at + 1);
    else if ('([{<'.includes(character)) ++depth;
    else if (')]}>'.includes(character)) --depth;
    else if (character === ',' && depth === 0) {
      items.push(text.slice(from, at).trim());
      from = at + 1;
    }
  }
  const last = text.slice(from).trim();
  if (last !== '') items.push(last);
  return items;
}

/// The words of `text`, a quoted name or a bracketed group each one word.
function words(text) {
  const result = [];
  let at = 0;
  while (at < text.length) {
    if (text[at] === ' ') {
      ++at;
      continue;
    }
    let end = at;
    while (end < text.length && text[end] !== ' ') {
      if (text[end] === '"') end = text.indexOf('"', end + 1);
      else if ('([{<'.includes(text[end])) end += balanced(text, end).length - 1;
      ++end;
    }
    result.push(text.slice(at, end));
    at = end;
  }
  return result;
}

/// A parameter or an argument as a signature sees it.
function parameterKind(item) {
  for (const attribute of ['sret', 'byval']) {
    const at = item.search(new RegExp(`\\b${attribute}\\(`));
    if (at >= 0) return `${attribute}:${balanced(item, item.indexOf('(', at))}`;
  }
  if (item === '...') return item;
  const [type] = words(item);
  return type.endsWith('*') ? 'ptr' : type;
}

/// A return type as a signature sees it: the last word before the callee.
const returnKind = (type) => (type.endsWith('*') ? 'ptr' : type);

// A name after its sigil (@ a global, % a local): quoted, or of the characters a bare one has.
const kName = String.raw`(?:"[^"]*"|[-\w.$]+)`;
const kGlobal = new RegExp(`@${kName}`, 'g');
const kDefined = new RegExp(`@${kName}\\(`);
const kCallee = new RegExp(`(?:[@%]${kName}|bitcast \\(.*?\\))\\(`);
const nameOf = (reference) => reference.slice(1).replace(/^"(.*)"$/, '$1');

/// The signature of a definition, a declaration or a call: `head` is the text before the name
/// or the callee, `list` its parameters or arguments in brackets.
function signature(head, list) {
  const returned = words(head).filter((word) => !word.startsWith('!'));
  // A call may name the callee's type whole, its parameters after the return type.
  if (returned.at(-1).startsWith('(')) returned.pop();
  return [returnKind(returned.at(-1)), ...splitList(list.slice(1, -1)).map(parameterKind)]
      .join(' | ');
}

/// Every reference to a function in `text`, by name.
function* references(text) {
  for (const match of text.matchAll(kGlobal)) yield nameOf(match[0]);
}

/// The call graph of `ir`, the text of one module.
export function irCallGraph(ir) {
  const functions = new Map();  // name: {signature, defined, calls, pointerCalls}
  const mentioned = [];  // the text outside a callee's place: a function named there is taken
  let current = null;
  for (const line of ir.split('\n')) {
    const opening = /^(define|declare) (.*)$/.exec(line);
    if (opening) {
      const at = opening[2].search(kDefined);
      const [name] = references(opening[2].slice(at));
      const listAt = opening[2].indexOf('(', at);
      const list = balanced(opening[2], listAt);
      const entry = {signature: signature(opening[2].slice(0, at), list),
                     defined: opening[1] === 'define', calls: new Set(), pointerCalls: new Set()};
      functions.set(name, entry);
      mentioned.push(opening[2].slice(listAt + list.length));  // a personality, a prefix
      if (entry.defined) current = entry;
      continue;
    }
    if (line === '}') {
      current = null;
      continue;
    }
    const call = current === null ? null : /\b(?:call|invoke) (.*)$/.exec(line);
    if (call === null) {
      mentioned.push(line);
      continue;
    }
    // The callee is the first name or local value followed by its arguments, or a function
    // cast to another type; inline assembly calls nothing.
    const text = call[1];
    if (/^(?:[^"]* )?asm /.test(text)) continue;
    const callee = kCallee.exec(text);
    if (callee === null) throw new Error(`a call without a callee: ${line}`);
    const list = balanced(text, callee.index + callee[0].length - 1);
    if (callee[0].startsWith('bitcast')) {
      const [name] = references(callee[0]);
      current.calls.add(name);
    } else if (callee[0].startsWith('@')) {
      current.calls.add(nameOf(callee[0].slice(0, -1)));
    } else {
      current.pointerCalls.add(signature(text.slice(0, callee.index), list));
    }
    mentioned.push(text.slice(0, callee.index), list,
                   text.slice(callee.index + callee[0].length - 1 + list.length));
  }
  const addressTaken = new Set();
  for (const text of mentioned) {
    for (const name of references(text)) {
      if (functions.has(name)) addressTaken.add(name);
    }
  }
  return {functions, addressTaken};
}
