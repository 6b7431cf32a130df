// This binary opens real GL contexts: the driver keeps allocations past exit that are not
// ours, so leak reports here would only be noise. The other test binaries keep the check.
extern "C" const char* __asan_default_options() {
  return "detect_leaks=0";
}
