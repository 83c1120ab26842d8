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
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
# The tool's name at the foot of every page, not the builder's; the pages'
# titles short enough to stand whole, in the install's language (the texts
# are in cmake/nsis_template.cmake).
set(CPACK_NSIS_BRANDING_TEXT_CODE "BrandingText \"${TARVOLO_PRODUCT_NAME} ${PROJECT_VERSION}\"")
set(CPACK_NSIS_WELCOME_TITLE "$(WelcomeTitle)")
set(CPACK_NSIS_FINISH_TITLE "$(InstalledTitle)")
# The last page's "Run" starts the tool through Explorer, as the player; it
# can open the README in the install's language.
set(CPACK_NSIS_INSTALLER_MUI_FINISHPAGE_RUN_CODE "!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_FUNCTION RunToolAsPlayer
!define MUI_FINISHPAGE_RUN_TEXT \"$(RunTool)\"
!define MUI_FINISHPAGE_SHOWREADME \"$INSTDIR\\$(ReadmeFile)\"
!define MUI_FINISHPAGE_SHOWREADME_TEXT \"$(ShowReadme)\"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED")
# A tool still running holds its programs: the player is asked to close it
# before anything is copied (a silent install ends instead, with status 2).
set(CPACK_NSIS_EXTRA_PREINSTALL_COMMANDS "toolRunningCheck:
  IfFileExists \"$INSTDIR\\tarvolo-chants-tool.exe\" 0 commandLineToolCheck
  ClearErrors
  FileOpen $0 \"$INSTDIR\\tarvolo-chants-tool.exe\" a
  IfErrors toolRunning
  FileClose $0
commandLineToolCheck:
  IfFileExists \"$INSTDIR\\tarvolo-chants.exe\" 0 toolNotRunning
  ClearErrors
  FileOpen $0 \"$INSTDIR\\tarvolo-chants.exe\" a
  IfErrors toolRunning
  FileClose $0
  Goto toolNotRunning
toolRunning:
  MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \"$(CloseTool)\" /SD IDCANCEL IDRETRY toolRunningCheck
  SetErrorLevel 2
  Quit
toolNotRunning:")
# The uninstall entry in either language the installer may have spoken.
set(CPACK_NSIS_DELETE_ICONS_EXTRA "  Delete \"$SMPROGRAMS\\$MUI_TEMP\\Uninstall ${TARVOLO_PRODUCT_NAME}.lnk\"
  Delete \"$SMPROGRAMS\\$MUI_TEMP\\Desinstalar ${TARVOLO_PRODUCT_NAME}.lnk\"")

# The installer's own pictures, drawn from the icon; its script is CMake's
# own template, changed where no variable reaches (cmake/nsis_template.cmake).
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
include(cmake/nsis_template.cmake)
tarvolo_nsis_template(${generated}/nsis)
list(PREPEND CMAKE_MODULE_PATH ${generated}/nsis)
# A 64-bit installer for 64-bit programs; it also runs where Windows (or Wine)
# has no 32-bit layer. No file's time goes into the installer: the files that
# the builder writes itself (its options page) would carry each build's.
set(CPACK_NSIS_DEFINES "Unicode true\n  Target amd64-unicode\n  SetDateSave off")
