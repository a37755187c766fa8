// The page's WebAssembly for a page opened from disk, which can fetch nothing but can load a
// script: the module's bytes as base64 in a script that sets `thermocheckWasm`
// (device/web_device_page_load.js takes it from there). And that script and the module's in
// one, which runs where there is neither a page nor a fetch: the build's own run of it.
//
//   node disk_copy.mjs MODULE.wasm MODULE.js DISK_COPY.js WHOLE.js

import {readFileSync, writeFileSync} from 'node:fs';

const [wasmPath, modulePath, diskCopyPath, wholePath] = process.argv.slice(2);
const diskCopy = `var thermocheckWasm = '${readFileSync(wasmPath).toString('base64')}';\n`;
writeFileSync(diskCopyPath, diskCopy);
writeFileSync(wholePath, diskCopy + readFileSync(modulePath, 'utf8'));
