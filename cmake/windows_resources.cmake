# Gives a Windows program the tool's icon, a version resource and a
# manifest, all made from what CMake knows (the project's version, the icon
# built from the SVG). WINDOW marks the window program: its manifest adds the
# common controls and awareness of each display's DPI.
function(tarvolo_windows_resources target description)
    cmake_parse_arguments(PARSE_ARGV 2 arg "WINDOW" "" "")
    set(TARVOLO_RC_NAME ${target})
    set(TARVOLO_RC_DESCRIPTION ${description})
    set(TARVOLO_MANIFEST_WINDOW "")
    set(TARVOLO_MANIFEST_DPI "")
    if(arg_WINDOW)
        set(TARVOLO_MANIFEST_WINDOW [=[  <dependency>
    <dependentAssembly>
      <assemblyIdentity type="win32" name="Microsoft.Windows.Common-Controls" version="6.0.0.0"
                        processorArchitecture="*" publicKeyToken="6595b64144ccf1df" language="*"/>
    </dependentAssembly>
  </dependency>]=])
        set(TARVOLO_MANIFEST_DPI [=[      <dpiAware xmlns="http://schemas.microsoft.com/SMI/2005/WindowsSettings">true/pm</dpiAware>
      <dpiAwareness xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">PerMonitorV2, PerMonitor</dpiAwareness>]=])
    endif()
    set(TARVOLO_RC_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest)
    configure_file(${PROJECT_SOURCE_DIR}/src/ui/program.manifest.in ${TARVOLO_RC_MANIFEST} @ONLY)
    set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_program.rc)
    configure_file(${PROJECT_SOURCE_DIR}/src/ui/program.rc.in ${rc} @ONLY)
    set_source_files_properties(${rc} PROPERTIES
        OBJECT_DEPENDS "${TARVOLO_ICON_ICO};${TARVOLO_RC_MANIFEST}")
    target_sources(${target} PRIVATE ${rc})
    add_dependencies(${target} tarvolo_icons)
endfunction()
