cmake_minimum_required(VERSION 3.25)
# The core (chant table, chants map and application) and what the windows
# share include the C++ standard library, the project's own core headers and
# the version and name the build makes, nothing else: no window toolkit, no operating-system or C library header.
# An allow-list, so that a header nobody thought of forbidding is caught too.
set(standard_headers
    algorithm any array atomic bitset cassert cctype cerrno cfloat charconv chrono cinttypes
    climits cmath complex condition_variable cstddef cstdint cstdio cstdlib cstring ctime
    cwchar cwctype deque exception execution filesystem forward_list fstream functional
    initializer_list iomanip ios iosfwd iostream istream iterator limits list locale map memory
    memory_resource mutex new numeric optional ostream queue random ratio regex
    scoped_allocator set shared_mutex sstream stack stdexcept streambuf string string_view
    system_error thread tuple type_traits typeindex typeinfo unordered_map unordered_set
    utility valarray variant vector)
list(JOIN standard_headers "|" standard)
set(allowed "^[ \t]*#[ \t]*include[ \t]*(<(${standard})>|\"tarvolo/(system|table|map|app|ui)/[a-z_]+\\.hpp\"|\"tarvolo/version\\.hpp\")")

file(GLOB_RECURSE sources "${SOURCE_DIR}/src/table/*" "${SOURCE_DIR}/src/map/*"
    "${SOURCE_DIR}/src/app/*" "${SOURCE_DIR}/src/ui/window/*")
foreach(source IN LISTS sources)
    if(source MATCHES "CMakeLists\\.txt$")
        continue()
    endif()
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS includes)
        if(NOT line MATCHES "${allowed}")
            message(FATAL_ERROR "${source}: ${line} is not a standard or core header")
        endif()
    endforeach()
endforeach()
