# The toolchain file has moved to ports/portmaster/toolchain.cmake; this path still works for a
# release.
include("${CMAKE_CURRENT_LIST_DIR}/../ports/portmaster/toolchain.cmake")
