# The page, in builds with ports/web/toolchain.cmake.
#   web-package  bubblegrid-VERSION-web.zip in the build folder: index.html at its root with the
#                game's bubblegrid.js and bubblegrid.wasm beside it, the page's small icon, the
#                web app manifest and its icons, the service worker, the manual and the licences
#                of the game and of every library in it. Every link is relative: the page plays
#                from any folder of any server.
#   web-check    checks the zip, its links and its weight (ports/web/check.sh).
#
# The game itself: a module the page instantiates (again for Play again), for the browser only.
# Its size is what a player waits for: -Oz, which also has emcc run binaryen's wasm-opt over it;
# emscripten's small allocator; and no file system, since the game reads no files (its images
# and sounds are inside it; the test programs keep node's). The page sets the game's
# environment (ENV) before it starts. Of the runtime's own code only what the page uses: the
# settings the runtime reads from the object the page hands it (ports/web/index.html's call of
# Bubblegrid: a new one must be named here too), the browser's TextDecoder for strings, no errno
# for the runtime's few system calls.
target_link_options(bubblegrid PRIVATE -Oz -sMODULARIZE=1 -sEXPORT_NAME=Bubblegrid
  -sENVIRONMENT=web -sEXPORTED_RUNTIME_METHODS=ENV -sMALLOC=emmalloc -sFILESYSTEM=0
  "-sINCOMING_MODULE_JS_API=[canvas,instantiateWasm,onExit,onAbort,preRun]" -sTEXTDECODER=2
  -sSUPPORT_ERRNO=0 ${BUBBLEGRID_WEB_LINK_OPTIONS})

set(web_stage ${CMAKE_BINARY_DIR}/web-package)
# emcc itself runs on node, so every machine that builds the page has one.
find_program(WEB_BUILD_NODE NAMES node nodejs NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(web_zip ${CMAKE_BINARY_DIR}/bubblegrid-${PROJECT_VERSION}-web.zip)
set(web_manual ${CMAKE_BINARY_DIR}/manual/web/manual.txt)
include(${CMAKE_CURRENT_LIST_DIR}/../common/manual.cmake)
bubblegrid_manual(web ${web_manual})

# What the page is made of; the service worker keeps every one of them for offline play, as
# one release that ports/web/stamp.mjs stamps into the page, its code, its wasm and the worker.
set(web_licences LICENSE.txt LICENSE.SDL2.txt LICENSE.sdl12-compat.txt LICENSE.SDL_mixer.txt)
set(web_files index.html bubblegrid.js bubblegrid.wasm manifest.webmanifest icon-32.png
  icon-192.png icon-512.png manual.txt ${web_licences})
set(web_generated ${CMAKE_BINARY_DIR}/generated/web)
configure_file(${CMAKE_SOURCE_DIR}/ports/web/sw.js.in ${web_generated}/sw.js @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/ports/web/manifest.webmanifest.in
  ${web_generated}/manifest.webmanifest @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/ports/web/index.html ${web_generated}/index.html COPYONLY)

set(web_inputs
  ${web_generated}/index.html ${web_generated}/sw.js ${web_generated}/manifest.webmanifest
  ${CMAKE_SOURCE_DIR}/assets/icon-32.png ${CMAKE_SOURCE_DIR}/assets/icon-192.png
  ${CMAKE_SOURCE_DIR}/assets/icon-512.png ${web_manual} ${CMAKE_SOURCE_DIR}/LICENSE
  ${WEB_SDK}/LICENSE.SDL2.txt ${WEB_SDK}/LICENSE.sdl12-compat.txt ${WEB_SDK}/LICENSE.SDL_mixer.txt)
# The files carry one fixed time, so the same build gives the same zip.
add_custom_command(OUTPUT ${web_zip}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${web_stage} ${web_zip}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${web_stage}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:bubblegrid>
    $<TARGET_FILE_DIR:bubblegrid>/bubblegrid.wasm ${web_generated}/index.html
    ${web_generated}/sw.js ${web_generated}/manifest.webmanifest
    ${CMAKE_SOURCE_DIR}/assets/icon-32.png ${CMAKE_SOURCE_DIR}/assets/icon-192.png
    ${CMAKE_SOURCE_DIR}/assets/icon-512.png
    ${web_manual} ${WEB_SDK}/LICENSE.SDL2.txt ${WEB_SDK}/LICENSE.sdl12-compat.txt
    ${WEB_SDK}/LICENSE.SDL_mixer.txt ${web_stage}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/LICENSE ${web_stage}/LICENSE.txt
  COMMAND ${WEB_BUILD_NODE} ${CMAKE_SOURCE_DIR}/ports/web/stamp.mjs ${web_stage}
  COMMAND ${CMAKE_COMMAND} -E chdir ${web_stage} ${CMAKE_COMMAND} -E tar cf ${web_zip}
    --format=zip "--mtime=2000-01-01 00:00:00Z" ${web_files} sw.js
  DEPENDS bubblegrid ${web_inputs} ${CMAKE_SOURCE_DIR}/ports/web/stamp.mjs
  COMMENT "Packing bubblegrid-${PROJECT_VERSION}-web.zip"
  VERBATIM)
add_custom_target(web-package DEPENDS ${web_zip})

add_custom_target(web-check
  COMMAND ${CMAKE_SOURCE_DIR}/ports/web/check.sh ${web_zip}
  VERBATIM)
add_dependencies(web-check web-package)
