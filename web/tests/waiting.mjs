// Waiting in the browser tests: for a time, or until what the page shows is what a test wants.
import assert from 'node:assert/strict';

export const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

/// Polls `probe` (async) until `accept` takes its value; fails with the last value.
export async function waitFor(probe, accept, what, timeout = 15000) {
  const deadline = Date.now() + timeout;
  let value;
  while (Date.now() < deadline) {
    value = await probe();
    if (accept(value)) return value;
    await sleep(25);
  }
  assert.fail(`${what} never came; last seen:\n${JSON.stringify(value, null, 1)}`);
}
