# The toolchain file has moved to ports/windows/toolchain.cmake; this path still works for a
# release.
include("${CMAKE_CURRENT_LIST_DIR}/../ports/windows/toolchain.cmake")
