# Gives a Windows program the tool's icon and a version resource, both made
# from what CMake knows (the project's version, the icon built from the SVG).
function(tarvolo_windows_resources target description)
    set(TARVOLO_RC_NAME ${target})
    set(TARVOLO_RC_DESCRIPTION ${description})
    set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_program.rc)
    configure_file(${PROJECT_SOURCE_DIR}/src/ui/program.rc.in ${rc} @ONLY)
    set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${TARVOLO_ICON_ICO})
    target_sources(${target} PRIVATE ${rc})
    add_dependencies(${target} tarvolo_icons)
endfunction()
