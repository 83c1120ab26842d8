# What `cmake --install` lays out, and the packages CPack makes of it:
# a Debian package natively, a zip and an NSIS installer for Windows.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(generated ${PROJECT_BINARY_DIR}/package_files)

if(WIN32)
    include(cmake/packaging_windows.cmake)
else()
    include(cmake/packaging_linux.cmake)
endif()

set(CPACK_PACKAGE_NAME ${TARVOLO_PACKAGE_NAME})
set(CPACK_PACKAGE_VENDOR ${TARVOLO_VENDOR})
set(CPACK_PACKAGE_CONTACT ${TARVOLO_CONTACT})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "view and change the chant of each team in the Tarvolo executable")
set(CPACK_PACKAGE_DESCRIPTION
    "Tarvolo Chants Tool shows which chant each of the 221 teams is given inside
the Tarvolo game executable, and changes it. It exports the executable's chant
table to a CSV chants map that can be edited in a spreadsheet, and imports an
edited map back into the executable, optionally after a backup.
.
The package holds the window, tarvolo-chants-tool, and the command-line tool,
tarvolo-chants.")
set(CPACK_PACKAGE_HOMEPAGE_URL ${TARVOLO_HOMEPAGE})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_IGNORE_FILES "/build/;/dist/;/\\.git/")
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/cpack_per_generator.cmake)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/reproducible_times.cmake)
# Values reach CPack as they are written here, quotes and all (the
# installer's script lines among them).
set(CPACK_VERBATIM_VARIABLES ON)
include(CPack)
