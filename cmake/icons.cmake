# The tool's icon, drawn once as data/icon.svg, made into the PNG sizes a
# desktop wants and into one multi-size .ico for the Windows programs.
# Nothing generated here is committed.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(ICOTOOL icotool REQUIRED)

set(TARVOLO_ICON_SVG ${PROJECT_SOURCE_DIR}/data/icon.svg)
set(TARVOLO_ICON_DIR ${PROJECT_BINARY_DIR}/icons)
set(TARVOLO_ICON_SIZES 16 24 32 48 64 128 256)

set(TARVOLO_ICON_PNGS)
foreach(size IN LISTS TARVOLO_ICON_SIZES)
    set(png ${TARVOLO_ICON_DIR}/icon-${size}.png)
    add_custom_command(OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${TARVOLO_ICON_DIR}
        COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${TARVOLO_ICON_SVG}
        DEPENDS ${TARVOLO_ICON_SVG}
        COMMENT "Drawing the ${size} px icon"
        VERBATIM)
    list(APPEND TARVOLO_ICON_PNGS ${png})
endforeach()

# Windows Explorer picks from 16, 24, 32, 48 and 256; 256 is stored as PNG.
set(TARVOLO_ICON_ICO ${TARVOLO_ICON_DIR}/tarvolo-chants-tool.ico)
add_custom_command(OUTPUT ${TARVOLO_ICON_ICO}
    COMMAND ${ICOTOOL} -c -o ${TARVOLO_ICON_ICO}
        ${TARVOLO_ICON_DIR}/icon-16.png ${TARVOLO_ICON_DIR}/icon-24.png
        ${TARVOLO_ICON_DIR}/icon-32.png ${TARVOLO_ICON_DIR}/icon-48.png
        ${TARVOLO_ICON_DIR}/icon-64.png ${TARVOLO_ICON_DIR}/icon-128.png
        --raw=${TARVOLO_ICON_DIR}/icon-256.png
    DEPENDS ${TARVOLO_ICON_PNGS}
    COMMENT "Packing the Windows icon"
    VERBATIM)

add_custom_target(tarvolo_icons DEPENDS ${TARVOLO_ICON_PNGS} ${TARVOLO_ICON_ICO})
