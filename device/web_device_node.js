// The host side of the WebAssembly console device for the command-line form under node: the
// process's own descriptors 0, 1 and 2 as raw bytes, through node's synchronous file calls, so
// that each read and write of the program is one read(2) or write(2) as in the native program.
// A read of a file returns up to the buffer size, a read of a terminal one typed line.

mergeInto(LibraryManager.library, {
  // Code rather than a value: emscripten writes a library's objects out as literals, which
  // would turn the shared buffer into an empty object that Atomics.wait rejects.
  $nodeConsolePause: '=new Int32Array(new SharedArrayBuffer(4))',

  $nodeConsole__deps: ['$ERRNO_CODES', '$nodeConsolePause'],
  $nodeConsole: {
    // The descriptor each stream is read or written through, and whether a blocking one has
    // been sought for it yet.
    descriptors: [0, 1, 2],
    reopened: [false, false, false],

    // One system call on a stream, retried after EINTR, and after EAGAIN once the descriptor
    // is ready, as a blocking descriptor would have waited; any other failure is -errno.
    transfer: function(stream, call) {
      for (var delay = 1;;) {
        try {
          return call(nodeConsole.descriptors[stream]);
        } catch (error) {
          if (error.code === 'EINTR') continue;
          if (error.code !== 'EAGAIN') return -(ERRNO_CODES[error.code] || ERRNO_CODES.EIO);
          if (nodeConsole.reopenBlocking(stream)) continue;
          Atomics.wait(nodeConsolePause, 0, 0, delay);
          delay = Math.min(2 * delay, 16);
        }
      }
    },

    // Node has no synchronous poll, and the non-blocking flag belongs to a file description
    // that other processes share, so it stays as it is. Instead the stream's pipe or terminal
    // is opened once more, blocking, and the kernel waits on that. Only those: a file opened
    // again would start at offset 0. Sockets cannot be opened so, nor can anything where
    // /proc is missing; the rest are waited out with a short sleep.
    reopenBlocking: function(stream) {
      if (nodeConsole.reopened[stream]) return false;
      nodeConsole.reopened[stream] = true;
      var fs = require('fs');
      var access = stream === 0 ? fs.constants.O_RDONLY : fs.constants.O_WRONLY;
      try {
        var kind = fs.fstatSync(stream);
        if (!kind.isFIFO() && !kind.isCharacterDevice()) return false;
        nodeConsole.descriptors[stream] =
            fs.openSync('/proc/self/fd/' + stream, access | fs.constants.O_NOCTTY);
        return true;
      } catch (error) {
        return false;
      }
    },
  },

  thermocheck_host_read__deps: ['$nodeConsole'],
  thermocheck_host_read: function(buffer, size) {
    return nodeConsole.transfer(0, (fd) => require('fs').readSync(fd, HEAPU8, buffer, size, null));
  },

  // The whole text or -errno: a pipe can take part of a write, and the rest is written after.
  thermocheck_host_write__deps: ['$nodeConsole'],
  thermocheck_host_write: function(stream, bytes, size) {
    var written = 0;
    while (written < size) {
      var count = nodeConsole.transfer(stream,
          (fd) => require('fs').writeSync(fd, HEAPU8, bytes + written, size - written));
      if (count < 0) return count;
      if (count === 0) return -ERRNO_CODES.EIO;
      written += count;
    }
    return written;
  },

  thermocheck_host_is_terminal: function(stream) {
    return require('tty').isatty(stream) ? 1 : 0;
  },

  thermocheck_host_exit: function(status) {
    process.exit(status);
  },
});
