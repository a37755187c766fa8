// The least program that this build's compiler and link options make: what the C and C++
// libraries bring to any program of this toolchain, against which the release archive's check
// measures the program (.ci/archive_check.sh).
int main() { return 0; }
