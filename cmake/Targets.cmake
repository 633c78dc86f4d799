# How a folder becomes a target.

# evarn_library(<target> <folder> [EXCEPT <subfolder>] [PUBLIC <lib>...] [PRIVATE <lib>...])
#
# A shared library of every source below <folder>, or an interface library where there are only headers. Libraries
# are shared so that a process holds one string pool and one paging store, however many modules link them.
function(evarn_library target folder)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "EXCEPT" "PUBLIC;PRIVATE")
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
    if(arg_EXCEPT)
        list(FILTER sources EXCLUDE REGEX "/${folder}/${arg_EXCEPT}/")
    endif()
    set(root $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/src>)
    if(sources)
        add_library(${target} SHARED ${sources})
        target_include_directories(${target} PUBLIC ${root})
        target_link_libraries(${target} PUBLIC ${arg_PUBLIC} PRIVATE ${arg_PRIVATE})
    else()
        add_library(${target} INTERFACE)
        target_include_directories(${target} INTERFACE ${root})
        target_link_libraries(${target} INTERFACE ${arg_PUBLIC})
    endif()
endfunction()

# evarn_embed(<target> <file>...)
#
# Lets the target's sources take in each text file as a string literal, with #include "<name>.inc".
function(evarn_embed target)
    foreach(file IN LISTS ARGN)
        file(READ ${file} text)
        cmake_path(GET file FILENAME name)
        file(CONFIGURE OUTPUT embedded/${name}.inc CONTENT "R\"embedded(@text@)embedded\"\n" @ONLY)
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
    endforeach()
    target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/embedded)
endfunction()

# evarn_tests(<folder> <lib>...)
#
# One test program of the sources directly in <folder>: gvz/opc gives gvz_opc_tests, with the label gvz.
function(evarn_tests folder)
    file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp)
    if(NOT sources)
        return()
    endif()
    string(REPLACE "/" "_" target ${folder}_tests)
    string(REGEX MATCH "^[^/]+" label ${folder})
    add_executable(${target} ${sources})
    target_link_libraries(${target} PRIVATE ${ARGN} TestSupport GTest::gmock_main)
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
        PROPERTIES LABELS ${label} TIMEOUT 300)
endfunction()
