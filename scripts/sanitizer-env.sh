# Sourced: the sanitizers' settings for running programs of build-asan/.
# Undefined behaviour and memory errors stop the program with a stack trace.
# The GL driver (Mesa's EGL and llvmpipe) is loaded up front, so that SDL
# unloading it does not hide where its own allocations come from; the leaks
# it keeps until exit are suppressed by library name (lsan-driver.supp).
_sanitizer_scripts="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
export ASAN_OPTIONS="detect_leaks=1:check_initialization_order=1:detect_stack_use_after_return=1:strict_init_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$_sanitizer_scripts/lsan-driver.supp:print_suppressions=0"
_driver_preload=""
_libdir="/usr/lib/$(gcc -print-multiarch 2>/dev/null)"
for _lib in "$_libdir/libEGL.so.1" "$_libdir/libEGL_mesa.so.0" "$_libdir/dri/swrast_dri.so"; do
  [ -f "$_lib" ] && _driver_preload="${_driver_preload:+$_driver_preload }$_lib"
done
export LD_PRELOAD="${_driver_preload}${LD_PRELOAD:+ $LD_PRELOAD}"
unset _lib _libdir _driver_preload _sanitizer_scripts
