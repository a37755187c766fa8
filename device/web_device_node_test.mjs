// The node host of the built command-line form (THERMOCHECK_NODE_FORM, build-web/thermocheck.js)
// on non-blocking streams whose other end is late: the session must come out exactly as it does
// from a file to a file. A pipe is waited out by the host's blocking reopen, a socket by its
// sleep on the shared pause buffer.
//
// Node cannot set O_NONBLOCK itself, and clears it on a child's standard streams, so the run is
// started with a preload that touches process.stdin or process.stdout, which makes libuv set it,
// as any node tool that touches them leaves them; the preload fails the run if it did not.

import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import test from 'node:test';

const program = process.env.THERMOCHECK_NODE_FORM;
const node = process.execPath;
const lateness_ms = 500;

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'web-device-node-'));
process.on('exit', () => fs.rmSync(scratch, { recursive: true, force: true }));

const preload = path.join(scratch, 'non_blocking.cjs');
fs.writeFileSync(preload, `
const fs = require('fs');
const fd = Number(process.env.NON_BLOCKING_STREAM);
void (fd === 0 ? process.stdin : process.stdout);
const flags = parseInt(/flags:\\s*(\\d+)/.exec(fs.readFileSync('/proc/self/fdinfo/' + fd, 'utf8'))[1], 8);
if ((flags & fs.constants.O_NONBLOCK) === 0) process.exit(99);
`);

// Problem 2 has no stored answer: each question is a prompt, blanks and a message, so that
// 3000 of them give some 500 KB, well past what a pipe or a socket holds.
const input = path.join(scratch, 'session.txt');
fs.writeFileSync(input, '2\n'.repeat(3000) + '0\n');

function finished(child) {
  return new Promise((resolve) => child.on('close', (status) => resolve(status)));
}

function collected(stream) {
  const chunks = [];
  stream.on('data', (chunk) => chunks.push(chunk));
  return () => Buffer.concat(chunks);
}

async function run(command, args, options) {
  const child = spawn(command, args, options);
  const stdout = child.stdout ? collected(child.stdout) : () => Buffer.alloc(0);
  const stderr = collected(child.stderr);
  const status = await finished(child);
  return { child, status, stdout: stdout(), stderr: stderr().toString() };
}

const plain = (async () => {
  const output = path.join(scratch, 'plain.out');
  const { status, stderr } = await run('sh', ['-c', '"$1" "$2" < "$3" > "$4"', 'sh', node,
    program, input, output], { stdio: ['ignore', 'ignore', 'pipe'] });
  return { status, stderr, stdout: fs.readFileSync(output) };
})();

function preloaded(stream) {
  return { ...process.env, NON_BLOCKING_STREAM: String(stream) };
}

const cases = [
  {
    name: 'standard input a pipe whose writer is late',
    async session() {
      return run('sh', ['-c', '{ sleep "$5"; cat "$4"; } | "$1" -r "$2" "$3"', 'sh', node,
        preload, program, input, lateness_ms / 1000], {
        stdio: ['ignore', 'pipe', 'pipe'], env: preloaded(0) });
    },
  },
  {
    name: 'standard input a socket whose writer is late',
    async session() {
      const child = spawn(node, ['-r', preload, program], {
        stdio: ['pipe', 'pipe', 'pipe'], env: preloaded(0) });
      const stdout = collected(child.stdout);
      const stderr = collected(child.stderr);
      setTimeout(() => child.stdin.end(fs.readFileSync(input)), lateness_ms);
      const status = await finished(child);
      return { status, stdout: stdout(), stderr: stderr().toString() };
    },
  },
  {
    name: 'standard output a pipe whose reader is late',
    async session() {
      const output = path.join(scratch, 'late_pipe.out');
      const script = '{ "$1" -r "$2" "$3" < "$4"; echo $? > "$5"; } | { sleep "$7"; cat > "$6"; }';
      const statusFile = path.join(scratch, 'late_pipe.status');
      const { stderr } = await run('sh', ['-c', script, 'sh', node, preload, program, input,
        statusFile, output, lateness_ms / 1000], {
        stdio: ['ignore', 'ignore', 'pipe'], env: preloaded(1) });
      return { status: Number(fs.readFileSync(statusFile, 'utf8')), stderr,
        stdout: fs.readFileSync(output) };
    },
  },
  {
    name: 'standard output a socket whose reader is late',
    async session() {
      const child = spawn(node, ['-r', preload, program], {
        stdio: [fs.openSync(input, 'r'), 'pipe', 'pipe'], env: preloaded(1) });
      child.stdout.pause();
      const stderr = collected(child.stderr);
      await new Promise((resolve) => setTimeout(resolve, lateness_ms));
      const stdout = collected(child.stdout);
      child.stdout.resume();
      const status = await finished(child);
      return { status, stdout: stdout(), stderr: stderr().toString() };
    },
  },
];

test('the reference session from a file to a file', async () => {
  assert.ok(program, 'THERMOCHECK_NODE_FORM names the built thermocheck.js');
  const { status, stdout, stderr } = await plain;
  assert.equal(status, 0);
  assert.equal(stderr, '');
  assert.ok(stdout.length > 4 * 65536, `${stdout.length} bytes fill a pipe several times over`);
});

for (const { name, session } of cases) {
  test(name, async () => {
    const expected = await plain;
    const { status, stdout, stderr } = await session();
    assert.equal(stderr, '');
    assert.equal(status, expected.status);
    assert.equal(stdout.length, expected.stdout.length);
    assert.ok(stdout.equals(expected.stdout), 'the same bytes as from a file');
  });
}
