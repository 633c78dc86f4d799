# How a folder becomes a target.

include(GNUInstallDirs)
set(EVARN_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/evarncore)
set(CMAKE_INSTALL_RPATH $ORIGIN $ORIGIN/../${CMAKE_INSTALL_LIBDIR})

# Most of the time that a source takes is the standard library and GoogleTest, so those are precompiled. A compiler
# cache does better without, and clang's builds go without so that they catch a missing include.
#
# evarn_precompile(<name> <header>... [FROM <lib>]) makes a set of precompiled headers, and
# evarn_use_precompiled(<target> <name>) uses it.
function(evarn_precompile name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" FROM "")
    if(CMAKE_CXX_COMPILER_ID STREQUAL GNU AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
        file(CONFIGURE OUTPUT ${name}.cpp CONTENT "")
        add_library(${name} OBJECT ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp)
        target_precompile_headers(${name} PRIVATE ${arg_UNPARSED_ARGUMENTS})
        target_link_libraries(${name} PRIVATE ${arg_FROM})
    endif()
endfunction()

function(evarn_use_precompiled target name)
    if(TARGET ${name})
        target_precompile_headers(${target} REUSE_FROM ${name})
    endif()
endfunction()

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
        evarn_use_precompiled(${target} LibraryHeaders)
    else()
        add_library(${target} INTERFACE)
        target_include_directories(${target} INTERFACE ${root})
        target_link_libraries(${target} INTERFACE ${arg_PUBLIC})
    endif()
    target_compile_features(${target} INTERFACE cxx_std_20)
    install(TARGETS ${target} EXPORT EVarnCoreTargets INCLUDES DESTINATION ${EVARN_INSTALL_INCLUDEDIR})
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

# evarn_tests(<folder> <lib>... [RESOURCE_LOCK <name>])
#
# One test program of the sources directly in <folder>: gvz/opc gives gvz_opc_tests, with the label gvz. Tests
# that share a resource lock never run side by side.
function(evarn_tests folder)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" RESOURCE_LOCK "")
    if(arg_RESOURCE_LOCK)
        set(lock RESOURCE_LOCK ${arg_RESOURCE_LOCK})
    endif()
    file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp)
    if(NOT sources)
        return()
    endif()
    string(REPLACE "/" "_" target ${folder}_tests)
    string(REGEX MATCH "^[^/]+" label ${folder})
    add_executable(${target} ${sources})
    target_link_libraries(${target} PRIVATE ${arg_UNPARSED_ARGUMENTS} TestSupport GTest::gmock_main)
    evarn_use_precompiled(${target} TestHeaders)
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
        PROPERTIES LABELS ${label} TIMEOUT 300 ${lock})
endfunction()
