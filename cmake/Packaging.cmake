# The Debian package (make package): the game at /usr/games/pellimor, its resources (the source tree's
# assets/ and the build's generated ones, merged) at /usr/share/games/pellimor where the executable looks
# beside itself, a desktop entry and its icon. Built with CPack's DEB generator from the release preset.
set(PELLIMOR_PACKAGE_DIR "${CMAKE_SOURCE_DIR}/packaging")
# Installing needs only what it installs (make package builds the executable first), not every target.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

install(TARGETS pellimor RUNTIME DESTINATION games)
install(DIRECTORY "${PELLIMOR_ASSETS_DIR}/" DESTINATION share/games/pellimor)
install(DIRECTORY "${PELLIMOR_GENERATED_ASSETS_DIR}/" DESTINATION share/games/pellimor)
install(FILES "${PELLIMOR_PACKAGE_DIR}/pellimor.desktop" DESTINATION share/applications)
install(FILES "${PELLIMOR_PACKAGE_DIR}/pellimor.png" DESTINATION share/icons/hicolor/256x256/apps)

# Redraws packaging/pellimor.png, the house-ad app icon at 256 × 256 (make package-icon; headless, EGL).
add_executable(app_icon "${PELLIMOR_PACKAGE_DIR}/AppIcon.cpp")
target_link_libraries(app_icon PRIVATE pellimor_shots pellimor_services easel pellimor_warnings)

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "pellimor")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Pellimor")
set(CPACK_PACKAGE_CONTACT "Pellimor developers <dev@pellimor.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "calm tape-and-roller painting puzzle")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Pellimor developers <dev@pellimor.example>")
# Below the summary line (CPack puts that first): the long description, one paragraph.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Peel the tape, reveal the colours: tape, rollers and layers of paint on a\ngarment, level after level. In Japanese, English and Chinese.")
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://pellimor.example")
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
find_program(PELLIMOR_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(PELLIMOR_DPKG_SHLIBDEPS)
  # Depends from the shared libraries the executable links (SDL2, EGL, GLES, OpenAL, fmt, libstdc++ …).
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  message(STATUS "Packaging: dpkg-shlibdeps not found; the package lists no Depends")
endif()
set(CPACK_OUTPUT_FILE_PREFIX "${CMAKE_BINARY_DIR}/package")
include(CPack)
