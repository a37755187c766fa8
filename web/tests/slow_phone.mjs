// The slow phone that the page's measures load it on: the CPU 4 times slower than this
// machine's, 1.6 Mbit/s down, 750 kbit/s up, a 150 ms round trip. The network is given as
// Chromium's DevTools protocol takes it (bytes a second), which the site's server takes too.
export const kSlowPhone = {
  cpuSlowdown: 4,
  network: {offline: false, latency: 150, downloadThroughput: 1.6e6 / 8,
            uploadThroughput: 750e3 / 8},
};
