// The page's icons, drawn here so that the build makes them from source: a white thermometer
// with a red column on the theme's blue, filling the square so that a launcher may cut any
// shape out of it (the thermometer stays inside the central circle of 80 % that a maskable
// icon keeps). Each pixel is the mean of 4 × 4 samples, so the edges are smooth.
//
//   node web/tools/make_icons.mjs <folder> <size>...   writes icon-<size>.png for each size

import {writeFileSync} from 'node:fs';
import {join} from 'node:path';
import {deflateSync} from 'node:zlib';

const kBackground = [0x1d, 0x4f, 0x91];
const kGlass = [0xff, 0xff, 0xff];
const kColumn = [0xc8, 0x1e, 0x1e];

/// The colour at (x, y) of the unit square, y downwards.
function colourAt(x, y) {
  const inCapsule = (halfWidth, top, bottom) => {
    const dx = Math.abs(x - 0.5);
    if (y >= top && y <= bottom) return dx <= halfWidth;
    const cy = y < top ? top : bottom;
    return Math.hypot(dx, y - cy) <= halfWidth;
  };
  const inBulb = (radius) => Math.hypot(x - 0.5, y - 0.68) <= radius;
  if (inBulb(0.1) || inCapsule(0.035, 0.36, 0.68)) return kColumn;
  if (inBulb(0.14) || inCapsule(0.07, 0.2, 0.68)) return kGlass;
  return kBackground;
}

function pixels(size) {
  const kSamples = 4;
  const rows = Buffer.alloc(size * (1 + size * 3));
  for (let row = 0; row < size; ++row) {
    const start = row * (1 + size * 3);
    rows[start] = 0;  // filter: none
    for (let column = 0; column < size; ++column) {
      const sum = [0, 0, 0];
      for (let i = 0; i < kSamples; ++i) {
        for (let j = 0; j < kSamples; ++j) {
          const colour = colourAt((column + (j + 0.5) / kSamples) / size,
                                  (row + (i + 0.5) / kSamples) / size);
          for (let c = 0; c < 3; ++c) sum[c] += colour[c];
        }
      }
      for (let c = 0; c < 3; ++c) {
        rows[start + 1 + column * 3 + c] = Math.round(sum[c] / (kSamples * kSamples));
      }
    }
  }
  return rows;
}

const crcTable = Array.from({length: 256}, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes) {
  let c = 0xffffffff;
  for (const byte of bytes) c = crcTable[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const body = Buffer.concat([Buffer.from(type, 'latin1'), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(body));
  return Buffer.concat([length, body, crc]);
}

/// A PNG of 8-bit RGB, no ancillary chunks, so the same drawing gives the same bytes.
function png(size) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header.set([8, 2, 0, 0, 0], 8);  // depth 8, colour type RGB, deflate, no filter, no interlace
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', deflateSync(pixels(size), {level: 9})),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

const [folder, ...sizes] = process.argv.slice(2);
for (const size of sizes) writeFileSync(join(folder, `icon-${size}.png`), png(Number(size)));
