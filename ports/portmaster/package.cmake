# The PortMaster port, in builds with ports/portmaster/toolchain.cmake.
#   portmaster-package  in the build folder:
#     portmaster/bubblegrid/  the port as PortMaster's repository takes a submission: port.json,
#                             README.md, screenshot.png, cover.png, gameinfo.xml, the launch
#                             script Bubblegrid.sh (not executable, as that repository keeps
#                             scripts) and the data folder bubblegrid/
#     bubblegrid.zip          the same for a hand install: Bubblegrid.sh beside the data folder,
#                             which also holds the five metadata files; unzipped into the
#                             firmware's ports folder, it installs the game
#   The data folder holds the stripped executable bubblegrid.aarch64, gptokeyb's key map
#   bubblegrid.gptk, the manual manual.txt (ports/common/manual.cmake), libs.aarch64/ with the SDL 1.2
#   and SDL_mixer the port brings (PORTMASTER_LIBS), and licenses/ with one LICENSE.<component>.txt
#   for the game and each of them.
#   portmaster-check    checks the zip (ports/portmaster/check.sh).
# port.json's min_glibc and the glibc floor in the port's own README.md are measured from the files
# of the port.
set(pm_dist ${CMAKE_CURRENT_LIST_DIR})
set(pm_root ${CMAKE_BINARY_DIR}/portmaster)
set(pm_port ${pm_root}/bubblegrid)
set(pm_data ${pm_port}/bubblegrid)
set(pm_zip_stage ${pm_root}/zip)
set(pm_zip ${CMAKE_BINARY_DIR}/bubblegrid.zip)
set(pm_manual ${CMAKE_BINARY_DIR}/manual/portmaster/manual.txt)
set(pm_screenshot ${CMAKE_SOURCE_DIR}/docs/screenshot.png)
set(pm_cover ${CMAKE_SOURCE_DIR}/assets/cover.png)
include(${CMAKE_CURRENT_LIST_DIR}/../common/manual.cmake)
bubblegrid_manual(portmaster ${pm_manual})

foreach(lib libSDL-1.2.so.0 libSDL_mixer-1.2.so.0 licenses/sdl12-compat.txt licenses/SDL_mixer.txt)
  if(NOT EXISTS "${pm_libs}/${lib}")
    message(FATAL_ERROR "portmaster-package.cmake: PORTMASTER_LIBS '${pm_libs}' has no ${lib}")
  endif()
endforeach()

find_program(ZIP zip)
if(ZIP)
  # -X: no extra attributes beyond the Unix mode, which keeps the script's run bit.
  set(pm_pack ${CMAKE_COMMAND} -E chdir ${pm_zip_stage} ${ZIP} -X -r -q ${pm_zip} Bubblegrid.sh bubblegrid)
else()
  set(pm_pack ${CMAKE_COMMAND} -E echo "portmaster-package: no zip: install Debian's zip"
    COMMAND ${CMAKE_COMMAND} -E false)
endif()

set(pm_sources ${pm_dist}/Bubblegrid.sh ${pm_dist}/bubblegrid.gptk ${pm_dist}/gameinfo.xml
  ${pm_dist}/README.md.in ${pm_manual} ${pm_screenshot} ${pm_cover} ${CMAKE_SOURCE_DIR}/LICENSE
  ${pm_libs}/libSDL-1.2.so.0 ${pm_libs}/libSDL_mixer-1.2.so.0
  ${pm_libs}/licenses/sdl12-compat.txt ${pm_libs}/licenses/SDL_mixer.txt
  ${CMAKE_CURRENT_LIST_DIR}/meta.cmake)
add_custom_command(OUTPUT ${pm_zip}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${pm_root} ${pm_zip}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${pm_data}/libs.aarch64 ${pm_data}/licenses
  COMMAND ${CMAKE_STRIP} -o ${pm_data}/bubblegrid.aarch64 $<TARGET_FILE:bubblegrid>
  COMMAND ${CMAKE_COMMAND} -E copy ${pm_dist}/bubblegrid.gptk ${pm_manual} ${pm_data}/
  COMMAND ${CMAKE_COMMAND} -E copy ${pm_libs}/libSDL-1.2.so.0
    ${pm_libs}/libSDL_mixer-1.2.so.0 ${pm_data}/libs.aarch64/
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/LICENSE ${pm_data}/licenses/LICENSE.bubblegrid.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${pm_libs}/licenses/sdl12-compat.txt
    ${pm_data}/licenses/LICENSE.sdl12-compat.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${pm_libs}/licenses/SDL_mixer.txt ${pm_data}/licenses/LICENSE.SDL_mixer.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${pm_dist}/Bubblegrid.sh ${pm_dist}/gameinfo.xml ${pm_port}/
  COMMAND ${CMAKE_COMMAND} -E copy ${pm_screenshot} ${pm_port}/screenshot.png
  COMMAND ${CMAKE_COMMAND} -E copy ${pm_cover} ${pm_port}/cover.png
  COMMAND ${CMAKE_COMMAND} -DREADELF=${CMAKE_READELF} -DDATA=${pm_data} -DPORT=${pm_port}
    -DREADME_IN=${pm_dist}/README.md.in -DPROJECT_VERSION=${PROJECT_VERSION}
    -P ${CMAKE_CURRENT_LIST_DIR}/meta.cmake
  # The zip: the metadata files move into the data folder.
  COMMAND ${CMAKE_COMMAND} -E make_directory ${pm_zip_stage}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${pm_data} ${pm_zip_stage}/bubblegrid
  COMMAND ${CMAKE_COMMAND} -E copy ${pm_port}/port.json ${pm_port}/README.md ${pm_port}/screenshot.png
    ${pm_port}/cover.png ${pm_port}/gameinfo.xml ${pm_zip_stage}/bubblegrid/
  # Executable in the zip, so that a hand install starts from a file manager too.
  COMMAND ${CMAKE_COMMAND} -E copy ${pm_dist}/Bubblegrid.sh ${pm_zip_stage}/
  COMMAND ${pm_pack}
  DEPENDS bubblegrid ${pm_sources}
  COMMENT "Packing the PortMaster port and bubblegrid.zip"
  VERBATIM)
add_custom_target(portmaster-package DEPENDS ${pm_zip})

string(REGEX REPLACE "readelf$" "" pm_tools "${CMAKE_READELF}")
add_custom_target(portmaster-check
  COMMAND ${CMAKE_SOURCE_DIR}/ports/portmaster/check.sh --tools ${pm_tools} ${pm_zip}
  VERBATIM)
add_dependencies(portmaster-check portmaster-package)
