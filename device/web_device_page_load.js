// Where the page's module finds its WebAssembly. Served over HTTP it is the file beside this
// script, thermocheck-page.wasm, which the module fetches and compiles while it arrives (the
// page asks for it early). A page opened from disk can fetch nothing, so there the same bytes
// come as base64 in a script of their own, thermocheck-page-disk.js, which sets
// `thermocheckWasm`; where that is already there (the build's own run of the module) it is
// taken as it is.

/** @return {!Promise<string>} */
function thermocheckDiskCopy() {
  if (typeof globalThis['thermocheckWasm'] == 'string') {
    return Promise.resolve(globalThis['thermocheckWasm']);
  }
  return new Promise((loaded, failed) => {
    const script = document.createElement('script');
    script.src = locateFile('thermocheck-page-disk.js');
    script.onload = () => loaded(globalThis['thermocheckWasm']);
    script.onerror = () => failed('the WebAssembly did not load: ' + script.src);
    document.head.append(script);
  });
}

Module['instantiateWasm'] = (imports, receiveInstance) => {
  thermocheckCompiled()
      .then((compiled) => WebAssembly.instantiate(compiled, imports))
      .then(receiveInstance, abort);
  return {};
};

/// The WebAssembly compiled once for the page and kept for each later run (the factory runs
/// this file anew each run, so it is kept on the page's global object): a run started after a
/// new release of the site took over would otherwise get that release's WebAssembly under this
/// page's script, whose imports it does not share. A failure is not kept, so that the next run
/// tries again.
/** @return {!Promise<!WebAssembly.Module>} */
function thermocheckCompiled() {
  const kept = globalThis['thermocheckCompiled'];
  if (kept) return kept;
  const compiled = typeof location != 'object' || location.protocol == 'file:' ?
      thermocheckDiskCopy().then((base64) => WebAssembly.compile(
          Uint8Array.from(atob(base64), (character) => character.charCodeAt(0)))) :
      thermocheckStreamed();
  globalThis['thermocheckCompiled'] = compiled;
  compiled.catch(() => delete globalThis['thermocheckCompiled']);
  return compiled;
}

/// The WebAssembly compiled while it arrives, by the request that the page's early ask for it
/// (a preload of no CORS mode, which a file would refuse) made already; without the WebAssembly
/// type from the server it is compiled once it has all come.
function thermocheckStreamed() {
  const response = fetch(wasmBinaryFile, {mode: 'no-cors', credentials: 'include'});
  return WebAssembly.compileStreaming(response)
      .catch(() => response.then((whole) => whole.arrayBuffer())
                 .then((bytes) => WebAssembly.compile(bytes)));
}
