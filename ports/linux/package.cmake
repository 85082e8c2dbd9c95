# The Linux archive, in builds with ports/linux/toolchain.cmake.
#   linux-package  bubblegrid-VERSION-linux-x86_64.tar.gz in the build folder: one folder,
#                  bubblegrid-VERSION-linux-x86_64/, holding
#     bubblegrid                     the launcher (ports/linux/bubblegrid)
#     bin/bubblegrid.x86_64          the stripped game
#     lib/                           libSDL-1.2.so.0 (sdl12-compat), libSDL_mixer-1.2.so.0, and
#                                    sdl2/libSDL2-2.0.so.0 for a system without SDL 2
#     io.github.bubblegrid.desktop   the menu entry the launcher's --install writes out
#     bubblegrid.png, manual.txt     the icon and the manual (ports/common/manual.cmake)
#     licenses/                      the game's and the three libraries' licences
#     .itch.toml                     itch.io's manifest: its Play starts the launcher
#   linux-check    checks the archive (ports/linux/check.sh).
set(lx_dist ${CMAKE_CURRENT_LIST_DIR})
set(lx_name bubblegrid-${PROJECT_VERSION}-linux-x86_64)
set(lx_stage ${CMAKE_BINARY_DIR}/linux)
set(lx_dir ${lx_stage}/${lx_name})
set(lx_archive ${CMAKE_BINARY_DIR}/${lx_name}.tar.gz)
set(lx_manual ${CMAKE_BINARY_DIR}/manual/linux/manual.txt)
include(${CMAKE_CURRENT_LIST_DIR}/../common/manual.cmake)
bubblegrid_manual(linux ${lx_manual})

# Started without the launcher (a game site's app guessing what to run), the game still finds
# the SDL 1.2 and SDL_mixer beside it; the launcher's LD_LIBRARY_PATH comes first all the same.
# (CMake's build path, made from the sysroot's folders, would end in an empty entry: the working
# directory.)
set_target_properties(bubblegrid PROPERTIES BUILD_WITH_INSTALL_RPATH ON INSTALL_RPATH "$ORIGIN/../lib")

set(lx_bundled libSDL-1.2.so.0 libSDL_mixer-1.2.so.0 sdl2/libSDL2-2.0.so.0)
set(lx_licences sdl12-compat SDL_mixer SDL2)
foreach(file IN LISTS lx_bundled)
  if(NOT EXISTS "${lx_libs}/${file}")
    message(FATAL_ERROR "ports/linux/package.cmake: LINUX_LIBS '${lx_libs}' has no ${file}")
  endif()
endforeach()
foreach(licence IN LISTS lx_licences)
  if(NOT EXISTS "${lx_libs}/licenses/${licence}.txt")
    message(FATAL_ERROR "ports/linux/package.cmake: LINUX_LIBS '${lx_libs}' has no licenses/${licence}.txt")
  endif()
endforeach()

find_program(TAR tar)
find_program(GZIP gzip)
if(TAR AND GZIP)
  # Owned by nobody in particular, in name order; gzip without a name or time of its own.
  set(lx_pack sh -c "\"$1\" --sort=name --owner=0 --group=0 --numeric-owner -C \"$3\" -cf - \"$4\" | \"$2\" -9n > \"$5\""
    sh ${TAR} ${GZIP} ${lx_stage} ${lx_name} ${lx_archive})
else()
  set(lx_pack ${CMAKE_COMMAND} -E echo "linux-package: no tar or gzip: install Debian's tar and gzip"
    COMMAND ${CMAKE_COMMAND} -E false)
endif()

set(lx_sources ${lx_dist}/bubblegrid ${lx_dist}/itch.toml ${CMAKE_SOURCE_DIR}/ports/desktop/io.github.bubblegrid.desktop
  ${CMAKE_SOURCE_DIR}/assets/icon-128.png ${lx_manual} ${CMAKE_SOURCE_DIR}/LICENSE)
foreach(file IN LISTS lx_bundled)
  list(APPEND lx_sources ${lx_libs}/${file})
endforeach()
foreach(licence IN LISTS lx_licences)
  list(APPEND lx_sources ${lx_libs}/licenses/${licence}.txt)
endforeach()
add_custom_command(OUTPUT ${lx_archive}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${lx_stage} ${lx_archive}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${lx_dir}/bin ${lx_dir}/lib/sdl2 ${lx_dir}/licenses
  COMMAND ${CMAKE_STRIP} -o ${lx_dir}/bin/bubblegrid.x86_64 $<TARGET_FILE:bubblegrid>
  COMMAND ${CMAKE_COMMAND} -E copy ${lx_dist}/bubblegrid ${lx_dir}/bubblegrid
  COMMAND ${CMAKE_COMMAND} -E copy ${lx_dist}/itch.toml ${lx_dir}/.itch.toml
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/ports/desktop/io.github.bubblegrid.desktop
    ${lx_manual} ${lx_dir}/
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/assets/icon-128.png ${lx_dir}/bubblegrid.png
  COMMAND ${CMAKE_COMMAND} -E copy ${lx_libs}/libSDL-1.2.so.0 ${lx_libs}/libSDL_mixer-1.2.so.0 ${lx_dir}/lib/
  COMMAND ${CMAKE_COMMAND} -E copy ${lx_libs}/sdl2/libSDL2-2.0.so.0 ${lx_dir}/lib/sdl2/
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/LICENSE ${lx_dir}/licenses/bubblegrid.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${lx_libs}/licenses/sdl12-compat.txt ${lx_libs}/licenses/SDL_mixer.txt
    ${lx_libs}/licenses/SDL2.txt ${lx_dir}/licenses/
  # Only the launcher and the game run; a shared library needs no run bit.
  COMMAND chmod -R u=rwX,go=rX ${lx_dir}
  COMMAND chmod a-x ${lx_dir}/lib/libSDL-1.2.so.0 ${lx_dir}/lib/libSDL_mixer-1.2.so.0
    ${lx_dir}/lib/sdl2/libSDL2-2.0.so.0
  COMMAND chmod a+x ${lx_dir}/bubblegrid ${lx_dir}/bin/bubblegrid.x86_64
  COMMAND ${lx_pack}
  DEPENDS bubblegrid ${lx_sources}
  COMMENT "Packing ${lx_name}.tar.gz"
  VERBATIM)
add_custom_target(linux-package DEPENDS ${lx_archive})

add_custom_target(linux-check
  COMMAND ${CMAKE_SOURCE_DIR}/ports/linux/check.sh --tools ${CMAKE_READELF} ${lx_archive}
  VERBATIM)
add_dependencies(linux-check linux-package)
