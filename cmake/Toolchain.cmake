# Language level, warnings and code generation, the same for every target.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)
set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)

add_compile_options(
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion -Wnon-virtual-dtor -Wold-style-cast
    -Wimplicit-fallthrough -Werror
    -fno-semantic-interposition)

# A fault on the loader thread unwinds as an exception, so every frame on the way must be able to clean up.
# Without unique symbols the dynamic loader can really unload the component.
add_compile_options("$<$<CXX_COMPILER_ID:GNU>:-fnon-call-exceptions;-fno-gnu-unique>")

# GCC 12 raises this one for moves of std::string and std::unique_ptr, at some optimisation levels and not at others.
# clang-tidy's analyser looks for the real thing.
add_compile_options($<$<CXX_COMPILER_ID:GNU>:-Wno-maybe-uninitialized>)

# Every function is bound as a library is opened, so that one which the host's process lacks, as it may where the host
# has loaded an older expat or SQLite of its own, fails the opening instead of ending the process when it is called.
string(APPEND CMAKE_SHARED_LINKER_FLAGS " -Wl,-z,now")

if(EVARN_SANITIZE)
    add_compile_options(-fsanitize=${EVARN_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
    add_link_options(-fsanitize=${EVARN_SANITIZE})
else()
    # A library that reaches into a layer it does not link fails here, not in the host's process.
    string(APPEND CMAKE_SHARED_LINKER_FLAGS " -Wl,-z,defs")
endif()
