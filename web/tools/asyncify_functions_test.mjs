// The functions that Asyncify instruments, and the check of the module built with them. On a
// small IR: a read and a write through a pointer, alike in WebAssembly, told apart by their
// signatures. On the build's own modules: the list holds the read's callers and none of the
// console's writes, the page's module passes its check, and a function that can reach the read
// but was left as it was is named by the check.
//
//   THERMOCHECK_ASYNCIFY_CALLS=<the module linked without Asyncify, without .wasm>
//   THERMOCHECK_ASYNCIFY_MODULE=<the page's module> node --test asyncify_functions_test.mjs

import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {describe, it} from 'node:test';

import {asyncifyList, symbolMap, uninstrumented} from './asyncify_functions.mjs';
import {irCallGraph} from './ir_calls.mjs';
import {parseModule} from './wasm_calls.mjs';

const kSmallIr = String.raw`
%"struct.Transfer" = type { i32, i32 }
%"class.Written" = type { i8, i32 }
%"class.Device" = type { i32 (...)** }
%"class.std::span" = type { i8*, i32 }
%"class.std::string_view" = type { i8*, i32 }

@_ZTV6Device = internal constant { [4 x i8*] } { [4 x i8*] [i8* null, i8* null, i8* bitcast (void (%"struct.Transfer"*, %"class.Device"*, %"class.std::span"*, i32)* @read to i8*), i8* bitcast (void (%"class.Written"*, %"class.Device"*, i32, %"class.std::string_view"*)* @write to i8*)] }, align 4

define internal void @read(%"struct.Transfer"* noalias nonnull sret(%"struct.Transfer") align 4 %0, %"class.Device"* noundef nonnull align 4 %1, %"class.std::span"* nocapture noundef readonly byval(%"class.std::span") align 4 %2, i32 noundef %3) {
  %5 = tail call i32 @host_read(i8* %x, i32 %y) #3
  ret void
}

define internal void @write(%"class.Written"* noalias nonnull sret(%"class.Written") align 4 %0, %"class.Device"* noundef %1, i32 noundef %2, %"class.std::string_view"* noundef byval(%"class.std::string_view") align 4 %3) {
  ret void
}

define hidden void @writer(%"class.Device"* noundef %0) local_unnamed_addr {
  call void %6(%"class.Written"* nonnull sret(%"class.Written") align 4 %3, %"class.Device"* noundef nonnull align 4 dereferenceable(4) %0, i32 noundef 1, %"class.std::string_view"* noundef nonnull byval(%"class.std::string_view") align 4 %5) #9
  call void asm sideeffect "", ""()
  ret void
}

define hidden noundef zeroext i1 @reader(%"class.Device"* noundef %0) {
  tail call void %6(%"struct.Transfer"* nonnull sret(%"struct.Transfer") align 4 %3, %"class.Device"* %0, %"class.std::span"* byval(%"class.std::span") align 4 %5, i32 1)
  %9 = call i32 (i8*, ...) bitcast (i32 (i8*)* @log to i32 (i8*, ...)*)(i8* %8)
  ret i1 true
}

declare !dbg !12 i32 @host_read(i8* noundef, i32 noundef) local_unnamed_addr #2
declare i32 @log(i8*)
`;

describe('the call graph of the IR', () => {
  const {functions, addressTaken} = irCallGraph(kSmallIr);
  const pointerCalls = (name) => [...functions.get(name).pointerCalls];

  it('takes the functions in a table for those whose address is taken', () => {
    assert.deepEqual([...addressTaken].sort(), ['read', 'write']);
  });

  it('tells a read through a pointer from a write by what they take and return', () => {
    assert.notEqual(functions.get('read').signature, functions.get('write').signature);
    assert.deepEqual(pointerCalls('writer'), [functions.get('write').signature]);
    assert.deepEqual(pointerCalls('reader'), [functions.get('read').signature]);
  });

  it('finds each direct call, through a cast as well, and none in inline assembly', () => {
    for (const [caller, callees] of [['read', ['host_read']], ['writer', []],
                                     ['reader', ['log']], ['write', []]]) {
      assert.deepEqual([...functions.get(caller).calls], callees, caller);
    }
    assert.equal(functions.get('reader').signature, 'i1 | ptr');
    assert.equal(functions.get('host_read').defined, false);
  });
});

describe("the build's page module", () => {
  const load = (prefix) => ({
    module: parseModule(readFileSync(`${prefix}.wasm`)),
    names: symbolMap(readFileSync(`${prefix}.js.symbols`, 'utf8')),
    ir: readFileSync(`${prefix}.ll`, 'utf8'),
  });
  const kRead = ['thermocheck_host_read'];
  const kRefill = '_ZN11thermocheck15InputLineBuffer6refillEv';

  it("lists the read's callers, and not one of the console's writes", () => {
    const {module, names, ir} = load(process.env.THERMOCHECK_ASYNCIFY_CALLS);
    const list = asyncifyList(module, names, irCallGraph(ir), kRead);
    for (const name of ['main', kRefill]) assert.ok(list.includes(name), name);
    assert.deepEqual(list.filter((name) => /write/.test(name)), []);
  });

  it('passes its check, and a function left out of the list fails it', () => {
    const {module, names, ir} = load(process.env.THERMOCHECK_ASYNCIFY_MODULE);
    assert.deepEqual(uninstrumented(module, names, irCallGraph(ir), kRead), []);
    // The same module, as if its console's checked write could read: that write and every
    // function that calls it would have to wait, and none of them was instrumented.
    const writer = [...names.values()].find((name) => /ConsoleOutput13write_checked/.test(name));
    assert.ok(writer, 'the module has its checked write');
    const opening = new RegExp(`^define [^\\n]*@${writer}\\(.*$`, 'm');
    assert.match(ir, opening);
    const reading = ir.replace(opening, (line) => `${line}\n  call void @${kRefill}(i8* %0)`);
    const missed = uninstrumented(module, names, irCallGraph(reading), kRead);
    assert.ok(missed.includes(writer), missed.join(', '));
  });
});
