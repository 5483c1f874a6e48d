# The text resource "Varnek/BuildVersion" in the build's generated assets: the commit's short hash and the
# build date ("1a2b3c4 2026-12-25"; "unknown" for the hash outside a git checkout). It is refreshed on every
# build, and rewritten only when its text changes. No source includes it, so a new commit rebuilds nothing.
if(NOT DEFINED PELLIMOR_GENERATED_ASSETS_DIR)
  set(PELLIMOR_GENERATED_ASSETS_DIR "${CMAKE_BINARY_DIR}/assets")
endif()
set(PELLIMOR_BUILD_VERSION_FILE "${PELLIMOR_GENERATED_ASSETS_DIR}/Varnek/BuildVersion.txt")
find_package(Git QUIET)
set(_build_version_command
    ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DOUTPUT=${PELLIMOR_BUILD_VERSION_FILE}
    -DGIT_EXECUTABLE=${GIT_EXECUTABLE} -P ${CMAKE_SOURCE_DIR}/cmake/WriteBuildVersion.cmake)
# At configure time too, so a build of a single target finds it.
execute_process(COMMAND ${_build_version_command})
add_custom_target(pellimor_build_version ALL COMMAND ${_build_version_command}
                  BYPRODUCTS ${PELLIMOR_BUILD_VERSION_FILE} COMMENT "Build version" VERBATIM)
unset(_build_version_command)
