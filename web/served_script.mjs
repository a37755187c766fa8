// One of the page's scripts as served: its lines that hold only a comment, which are for
// whoever works on it, left out, so that a phone loads less. (No line of these scripts starts
// inside a string.)
//
//   node served_script.mjs SOURCE OUTPUT
import {readFileSync, writeFileSync} from 'node:fs';

const [sourcePath, outputPath] = process.argv.slice(2);
const lines = readFileSync(sourcePath, 'utf8').split('\n');
writeFileSync(outputPath, lines.filter((line) => !/^\s*\/\//.test(line)).join('\n'));
