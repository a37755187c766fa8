// The host side of the WebAssembly console device for the command-line form under node: the
// process's own descriptors 0, 1 and 2 as raw bytes, through node's synchronous file calls, so
// that each read and write of the program is one read(2) or write(2) as in the native program.
// A read of a file returns up to the buffer size, a read of a terminal one typed line.

mergeInto(LibraryManager.library, {
  $nodeConsole__deps: ['$ERRNO_CODES'],
  $nodeConsole: {
    // One system call, retried while the descriptor is non-blocking and not ready, as a
    // blocking descriptor would have waited; any other failure comes back as -errno.
    transfer: function(call) {
      for (;;) {
        try {
          return call();
        } catch (error) {
          if (error.code !== 'EAGAIN') return -(ERRNO_CODES[error.code] || ERRNO_CODES.EIO);
          Atomics.wait(nodeConsole.pause, 0, 0, 5);
        }
      }
    },
    pause: new Int32Array(new SharedArrayBuffer(4)),
  },

  thermocheck_host_read__deps: ['$nodeConsole'],
  thermocheck_host_read: function(buffer, size) {
    return nodeConsole.transfer(() => require('fs').readSync(0, HEAPU8, buffer, size, null));
  },

  thermocheck_host_write__deps: ['$nodeConsole'],
  thermocheck_host_write: function(stream, bytes, size) {
    return nodeConsole.transfer(() => require('fs').writeSync(stream, HEAPU8, bytes, size));
  },

  thermocheck_host_is_terminal: function(stream) {
    return require('tty').isatty(stream) ? 1 : 0;
  },

  thermocheck_host_exit: function(status) {
    process.exit(status);
  },
});
