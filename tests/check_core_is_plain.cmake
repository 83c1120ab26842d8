cmake_minimum_required(VERSION 3.25)
# The core (chant table, chants map and application) and what the windows
# share use the standard library only: no window toolkit and no
# operating-system headers.
file(GLOB_RECURSE sources "${SOURCE_DIR}/src/table/*" "${SOURCE_DIR}/src/map/*"
    "${SOURCE_DIR}/src/app/*" "${SOURCE_DIR}/src/ui/window/*")
foreach(source IN LISTS sources)
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS includes)
        if(line MATCHES "<Q|<qt|windows\\.h|<unistd|<sys/|<fcntl")
            message(FATAL_ERROR "${source}: ${line}")
        endif()
    endforeach()
endforeach()
