# The Linux tree under any prefix, and the Debian package's own settings.
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/${TARVOLO_PACKAGE_NAME})

install(TARGETS tarvolo-chants RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARVOLO_BUILD_QT)
    install(TARGETS tarvolo-chants-tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# Shell completion: bash's, where bash-completion looks for it by the
# command's name, and zsh's, where Debian's zsh looks for vendors'.
install(FILES data/linux/completion/tarvolo-chants.bash
    DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME tarvolo-chants)
install(FILES data/linux/completion/_tarvolo-chants
    DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)

configure_file(data/linux/app.desktop.in ${generated}/${TARVOLO_APP_ID}.desktop @ONLY)
configure_file(data/linux/app.metainfo.xml.in ${generated}/${TARVOLO_APP_ID}.metainfo.xml @ONLY)
install(FILES ${generated}/${TARVOLO_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${generated}/${TARVOLO_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

if(TARGET tarvolo_icons)
    foreach(size IN LISTS TARVOLO_ICON_SIZES)
        install(FILES ${TARVOLO_ICON_DIR}/icon-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${TARVOLO_APP_ID}.png)
    endforeach()
    install(FILES ${TARVOLO_ICON_SVG}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${TARVOLO_APP_ID}.svg)
endif()

# Manual pages and the Debian changelog are installed compressed, with no
# time stamp in the gzip header, so that two builds give the same bytes.
find_program(GZIP gzip REQUIRED)
set(compressed)
foreach(page tarvolo-chants tarvolo-chants-tool)
    configure_file(data/linux/${page}.1.in ${generated}/${page}.1 @ONLY)
    list(APPEND compressed ${generated}/${page}.1)
endforeach()
configure_file(data/debian/changelog.in ${generated}/changelog @ONLY)
list(APPEND compressed ${generated}/changelog)
set(compressed_outputs)
foreach(file IN LISTS compressed)
    add_custom_command(OUTPUT ${file}.gz
        COMMAND ${GZIP} -9 -n -c ${file} > ${file}.gz
        DEPENDS ${file}
        VERBATIM)
    list(APPEND compressed_outputs ${file}.gz)
endforeach()
add_custom_target(tarvolo_compressed_docs ALL DEPENDS ${compressed_outputs})
if(TARGET tarvolo_icons)
    add_dependencies(tarvolo_compressed_docs tarvolo_icons)
endif()

install(FILES ${generated}/tarvolo-chants.1.gz ${generated}/tarvolo-chants-tool.1.gz
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
configure_file(data/debian/copyright.in ${generated}/copyright @ONLY)
# The user's README, not the one that says how to build the tool.
configure_file(data/linux/README.in ${generated}/README @ONLY)
install(FILES ${generated}/README LICENSE ${generated}/copyright ${generated}/changelog.gz
    DESTINATION ${doc_dir})

set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own words in the window's boxes and chooser ("Sí", "Cancelar") come
# from Qt's Spanish translation.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
