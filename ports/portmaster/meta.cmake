# The PortMaster port's port.json and README.md, with the oldest glibc the port runs on measured
# from what its files need: the highest GLIBC_ version any ELF file of the data folder asks for.
#   cmake -DREADELF=... -DDATA=port/bubblegrid -DPORT=port -DREADME_IN=README.md.in
#         -DPROJECT_VERSION=1.1.0 -P portmaster-meta.cmake
file(GLOB_RECURSE files LIST_DIRECTORIES false "${DATA}/*")
set(PORTMASTER_MIN_GLIBC "")
foreach(file IN LISTS files)
  file(READ "${file}" magic LIMIT 4 HEX)
  if(NOT magic STREQUAL "7f454c46")
    continue()
  endif()
  execute_process(COMMAND "${READELF}" --version-info --wide "${file}"
    OUTPUT_VARIABLE info RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "portmaster-meta: ${READELF} cannot read ${file}")
  endif()
  string(REGEX MATCHALL "Name: GLIBC_[0-9]+(\\.[0-9]+)+" needs "${info}")
  foreach(need IN LISTS needs)
    string(REGEX REPLACE "^Name: GLIBC_" "" version "${need}")
    if(NOT PORTMASTER_MIN_GLIBC OR version VERSION_GREATER PORTMASTER_MIN_GLIBC)
      set(PORTMASTER_MIN_GLIBC "${version}")
    endif()
  endforeach()
endforeach()
if(NOT PORTMASTER_MIN_GLIBC)
  message(FATAL_ERROR "portmaster-meta: no file in ${DATA} names a GLIBC_ version")
endif()

file(WRITE "${PORT}/port.json" "{
    \"version\": 2,
    \"name\": \"bubblegrid.zip\",
    \"items\": [
        \"Bubblegrid.sh\",
        \"bubblegrid\"
    ],
    \"items_opt\": null,
    \"attr\": {
        \"title\": \"bubblegrid\",
        \"desc\": \"Pop groups of same-coloured bubbles: a group of n scores n x (n - 1), so big groups pay.\",
        \"inst\": \"Ready to run.\",
        \"genres\": [
            \"puzzle\"
        ],
        \"porter\": [
            \"The bubblegrid developers\"
        ],
        \"image\": {},
        \"rtr\": true,
        \"exp\": false,
        \"runtime\": null,
        \"reqs\": [],
        \"arch\": [
            \"aarch64\"
        ],
        \"min_glibc\": \"${PORTMASTER_MIN_GLIBC}\"
    }
}
")
configure_file("${README_IN}" "${PORT}/README.md" @ONLY NEWLINE_STYLE UNIX)
# PortMaster's repository keeps launch scripts without their run bit; the script restores the
# game's, which zip extraction may drop.
file(CHMOD "${PORT}/Bubblegrid.sh" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
message(STATUS "portmaster: the port needs glibc ${PORTMASTER_MIN_GLIBC}")
