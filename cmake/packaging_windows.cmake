# The Windows layout: both programs side by side with the texts a Windows
# user opens, all in one folder (the zip's, or the installer's).
install(TARGETS tarvolo-chants tarvolo-chants-tool RUNTIME DESTINATION .)
foreach(text README LEEME)
    configure_file(data/windows/${text}.txt.in ${generated}/${text}.txt @ONLY NEWLINE_STYLE CRLF)
endforeach()
configure_file(LICENSE ${generated}/LICENSE.txt COPYONLY)
file(READ ${generated}/LICENSE.txt licence)
string(REPLACE "\n" "\r\n" licence "${licence}")
file(WRITE ${generated}/LICENSE.txt "${licence}")
install(FILES ${generated}/README.txt ${generated}/LEEME.txt ${generated}/LICENSE.txt
    DESTINATION .)

set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_SYSTEM_NAME win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY ${TARVOLO_PRODUCT_NAME})
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY ${TARVOLO_PRODUCT_NAME})
set(CPACK_PACKAGE_EXECUTABLES tarvolo-chants-tool ${TARVOLO_PRODUCT_NAME})
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_PACKAGE_NAME ${TARVOLO_PRODUCT_NAME})
set(CPACK_NSIS_UNINSTALL_NAME ${TARVOLO_UNINSTALLER_NAME})
set(CPACK_NSIS_DISPLAY_NAME ${TARVOLO_PRODUCT_NAME})
set(CPACK_NSIS_MUI_ICON ${TARVOLO_ICON_ICO})
set(CPACK_NSIS_MUI_UNIICON ${TARVOLO_ICON_ICO})
set(CPACK_NSIS_INSTALLED_ICON_NAME tarvolo-chants-tool.exe)
set(CPACK_NSIS_URL_INFO_ABOUT ${TARVOLO_HOMEPAGE})
set(CPACK_NSIS_CONTACT ${TARVOLO_CONTACT})
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)

# The installer's own pictures, drawn from the icon; its template (English
# and Spanish pages, a last page that opens LEEME.txt) is cmake/NSIS.template.in.
find_package(Python3 COMPONENTS Interpreter REQUIRED)
foreach(picture IN ITEMS side header)
    set(svg ${PROJECT_SOURCE_DIR}/data/installer-${picture}.svg)
    set(bmp ${generated}/installer-${picture}.bmp)
    add_custom_command(OUTPUT ${bmp}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${generated}
        COMMAND ${RSVG_CONVERT} -o ${bmp}.png ${svg}
        COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/cmake/png_to_bmp.py ${bmp}.png ${bmp}
        DEPENDS ${svg} ${TARVOLO_ICON_SVG} ${PROJECT_SOURCE_DIR}/cmake/png_to_bmp.py
        COMMENT "Drawing the installer's ${picture} picture"
        VERBATIM)
    list(APPEND installer_pictures ${bmp})
endforeach()
add_custom_target(tarvolo_installer_pictures ALL DEPENDS ${installer_pictures})
set(CPACK_NSIS_MUI_WELCOMEFINISHPAGE_BITMAP ${generated}/installer-side.bmp)
set(CPACK_NSIS_MUI_UNWELCOMEFINISHPAGE_BITMAP ${generated}/installer-side.bmp)
set(CPACK_NSIS_MUI_HEADERIMAGE ${generated}/installer-header.bmp)
list(PREPEND CMAKE_MODULE_PATH ${PROJECT_SOURCE_DIR}/cmake)
# A 64-bit installer for 64-bit programs; it also runs where Windows (or Wine)
# has no 32-bit layer.
set(CPACK_NSIS_DEFINES "Unicode true\n  Target amd64-unicode")
