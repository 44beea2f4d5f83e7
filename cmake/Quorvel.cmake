# Helpers shared by every folder's CMakeLists.txt.

# Adds every direct sub-folder of DIR that has a CMakeLists.txt, in the order
# given by DIR/ORDER (one folder name per line) and then alphabetically for
# the rest, so a new folder needs no edit of a shared file.
function(quorvel_add_subdirectories dir)
    set(base ${CMAKE_SOURCE_DIR}/${dir})
    if(NOT EXISTS ${base})
        return()
    endif()
    # Start empty: a directory added from here inherits this function's
    # variables, and a nested call must not see the outer lists.
    set(ordered "")
    set(rest "")
    if(EXISTS ${base}/ORDER)
        file(STRINGS ${base}/ORDER ordered)
    endif()
    file(GLOB children RELATIVE ${base} ${base}/*)
    list(SORT children)
    foreach(child ${children})
        if(IS_DIRECTORY ${base}/${child} AND EXISTS ${base}/${child}/CMakeLists.txt)
            list(FIND ordered ${child} idx)
            if(idx EQUAL -1)
                list(APPEND rest ${child})
            endif()
        endif()
    endforeach()
    foreach(child ${ordered} ${rest})
        if(EXISTS ${base}/${child}/CMakeLists.txt)
            add_subdirectory(${base}/${child} ${CMAKE_BINARY_DIR}/${dir}/${child})
        endif()
    endforeach()
endfunction()

# quorvel_library(NAME <target> [DEPS ...])
# Builds every .cpp of the calling folder (recursively, except folders that
# have their own CMakeLists.txt) into a static library whose include root is
# the folder's top (engine/, platform/ or src/).
function(quorvel_library)
    cmake_parse_arguments(QL "" "NAME;INCLUDE_ROOT" "DEPS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    # Leave out sources of nested folders that are libraries of their own.
    file(GLOB_RECURSE nested_lists ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
    foreach(nl ${nested_lists})
        get_filename_component(nd ${nl} DIRECTORY)
        list(FILTER sources EXCLUDE REGEX "^${nd}/")
    endforeach()
    if(sources)
        add_library(${QL_NAME} STATIC ${sources})
        set(scope PUBLIC)
    else()
        add_library(${QL_NAME} INTERFACE)
        set(scope INTERFACE)
    endif()
    if(NOT QL_INCLUDE_ROOT)
        set(QL_INCLUDE_ROOT ${CMAKE_SOURCE_DIR})
    endif()
    target_include_directories(${QL_NAME} ${scope} ${QL_INCLUDE_ROOT})
    if(QL_DEPS)
        target_link_libraries(${QL_NAME} ${scope} ${QL_DEPS})
    endif()
endfunction()

# quorvel_test(NAME <target> DEPS ...)
# One test executable from every .cpp of the calling folder, registered with
# CTest through gtest_discover_tests.
function(quorvel_test)
    cmake_parse_arguments(QT "" "NAME" "DEPS;SOURCES" ${ARGN})
    if(QT_SOURCES)
        set(sources ${QT_SOURCES})
    else()
        file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
        # Leave out sources of nested folders that are test targets of their own.
        file(GLOB_RECURSE nested_lists ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
        foreach(nl ${nested_lists})
            get_filename_component(nd ${nl} DIRECTORY)
            list(FILTER sources EXCLUDE REGEX "^${nd}/")
        endforeach()
    endif()
    add_executable(${QT_NAME} ${sources})
    target_link_libraries(${QT_NAME} PRIVATE ${QT_DEPS} GTest::gmock GTest::gtest quorvel_test_main)
    target_include_directories(${QT_NAME} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    # The environment of the tests (assets folder, SDL's dummy drivers) is set
    # by their main (tests/TestMain.cpp).
    gtest_discover_tests(${QT_NAME} DISCOVERY_TIMEOUT 60)
endfunction()
