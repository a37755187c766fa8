// The host side of the WebAssembly console device for the command-line form under node: the
// process's own descriptors 0, 1 and 2 as raw bytes, through node's synchronous file calls.
// Each read and write is one read(2) or write(2), whose result goes back as it is, the errno
// negated; the program's transfer rules make it again after EINTR, wait with
// thermocheck_host_wait after EAGAIN or a write that moved nothing, and go on after a short
// write. A read of a file returns up to the buffer size, a read of a terminal one typed line.

mergeInto(LibraryManager.library, {
  // Code rather than a value: emscripten writes a library's objects out as literals, which
  // would turn the shared buffer into an empty object that Atomics.wait rejects.
  $nodeConsolePause: '=new Int32Array(new SharedArrayBuffer(4))',

  $nodeConsole__deps: ['$ERRNO_CODES'],
  $nodeConsole: {
    // The descriptor each stream is read or written through, and whether a blocking one has
    // been sought for it yet.
    descriptors: [0, 1, 2],
    reopened: [false, false, false],

    // The result of one call on a stream: what it returned, or -errno for what it threw.
    call: function(stream, call) {
      try {
        return call(nodeConsole.descriptors[stream]);
      } catch (error) {
        return -(ERRNO_CODES[error.code] || ERRNO_CODES.EIO);
      }
    },

    // Node has no synchronous poll, and the non-blocking flag belongs to a file description
    // that other processes share, so it stays as it is. Instead the stream's pipe or terminal
    // is opened once more, blocking, and the kernel waits on that. Only those: a file opened
    // again would start at offset 0. Sockets cannot be opened so, nor can anything where
    // /proc is missing.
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

  // Before main the runtime puts the command line on the stack, each argument as its string
  // with its NUL rounded up to 16 bytes, and the pointers to them. The stack is made for the
  // longest command line a system passes (web/CMakeLists.txt) above the program's own; should
  // one still not fit, it is refused as too long, with the status of a usage error, before any
  // of it is written there.
  $nodeCommandLine__postset: 'addOnPreMain(nodeCommandLine.check);',
  $nodeCommandLine: {
    programStack: 256 * 1024,
    check: function() {
      var onStack = (bytes) => (bytes + 15) & ~15;
      var needed = onStack((arguments_.length + 2) * 4) + onStack(lengthBytesUTF8(thisProgram) + 1);
      for (var argument of arguments_) needed += onStack(lengthBytesUTF8(argument) + 1);
      if (needed <= {{{ TOTAL_STACK }}} - nodeCommandLine.programStack) return;
      require('fs').writeSync(2, 'thermocheck: argument list too long\n');
      process.exit(2);
    },
  },

  thermocheck_host_read__deps: ['$nodeConsole', '$nodeCommandLine'],
  thermocheck_host_read: function(buffer, size) {
    return nodeConsole.call(0, (fd) => require('fs').readSync(fd, HEAPU8, buffer, size, null));
  },

  thermocheck_host_write__deps: ['$nodeConsole'],
  thermocheck_host_write: function(stream, bytes, size) {
    return nodeConsole.call(stream, (fd) => require('fs').writeSync(fd, HEAPU8, bytes, size));
  },

  // A stream that was not ready: from now on it is read or written through a blocking
  // descriptor where one can be had, which the next call waits on; else a short sleep.
  thermocheck_host_wait__deps: ['$nodeConsole', '$nodeConsolePause'],
  thermocheck_host_wait: function(stream) {
    if (!nodeConsole.reopenBlocking(stream)) Atomics.wait(nodeConsolePause, 0, 0, 1);
    return 0;
  },

  thermocheck_host_is_terminal: function(stream) {
    return require('tty').isatty(stream) ? 1 : 0;
  },

  thermocheck_host_exit: function(status) {
    process.exit(status);
  },
});
