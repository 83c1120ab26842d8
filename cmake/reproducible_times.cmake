# Run by CPack before it packs (CPACK_PRE_BUILD_SCRIPTS): every file and
# folder it is about to pack gets the time of SOURCE_DATE_EPOCH (the last
# commit's, as scripts/dev sets it), so that the archives' entries, and the
# file times the installer keeps, are the same in every build of one commit.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    return()
endif()
file(GLOB_RECURSE entries LIST_DIRECTORIES true "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
if(entries)
    execute_process(COMMAND touch -h -d "@$ENV{SOURCE_DATE_EPOCH}" ${entries}
                            "${CPACK_TEMPORARY_INSTALL_DIRECTORY}"
                    COMMAND_ERROR_IS_FATAL ANY)
endif()
