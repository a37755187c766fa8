// The host side of the WebAssembly console device on the page: the terminal view that the
// page hands to the module as `Module.terminal`. Both streams are that terminal, so the
// program runs interactive. A read waits, through Asyncify, for the terminal's promise of the
// next typed bytes, and the page stays live meanwhile. The end of the run is reported to the
// terminal, and the program's stack is then unwound, as the runtime unwinds it, by throwing
// 'unwind', which the runtime takes for no failure: nothing of the program runs after it, and
// the exit needs no Asyncify, so the writes that may end in it are left as they are. The
// terminal's methods are named as strings, which the module's minifier leaves as they are.

mergeInto(LibraryManager.library, {
  thermocheck_host_read: function(buffer, size) {
    return Asyncify.handleSleep((wakeUp) => {
      Module['terminal']['read'](size).then((bytes) => {
        HEAPU8.set(bytes, buffer);
        // The program resumes here, until its next read or its end.
        try {
          wakeUp(bytes.length);
        } catch (error) {
          if (error !== 'unwind') throw error;
        }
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
    Module['terminal']['exit'](status);
    throw 'unwind';
  },
});
