// The program's two output streams, as its module numbers them on the terminal it is given.
export const kStandardOutput = 1;
export const kStandardError = 2;
