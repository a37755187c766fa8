// The host side of the WebAssembly console device on the page: the terminal view that the
// page hands to the module as `Module.terminal`. Both streams are that terminal, so the
// program runs interactive. A read waits, through Asyncify, for the terminal's promise of the
// next typed bytes, and the page stays live meanwhile; the end of the run is reported to the
// terminal, and the program then sleeps for ever instead of returning. The terminal's methods
// are named as strings, which the module's minifier leaves as they are.

mergeInto(LibraryManager.library, {
  thermocheck_host_read: function(buffer, size) {
    return Asyncify.handleSleep((wakeUp) => {
      Module['terminal']['read'](size).then((bytes) => {
        HEAPU8.set(bytes, buffer);
        wakeUp(bytes.length);
      });
    });
  },

  thermocheck_host_write: function(stream, bytes, size) {
    return Module['terminal']['write'](stream, HEAPU8.slice(bytes, bytes + size));
  },

  // Reads and writes of the terminal view are never refused for now, so nothing is waited for.
  thermocheck_host_wait: function(stream) {
    return 0;
  },

  thermocheck_host_is_terminal: function(stream) {
    return 1;
  },

  thermocheck_host_exit: function(status) {
    Asyncify.handleSleep(() => Module['terminal']['exit'](status));
  },
});
