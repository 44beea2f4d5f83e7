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

# quorvel_layers(<library>...)
# Declares the layers of the shared code, bottom first: a library of the list
# may use only those before it. Each quorvel_library of the list is checked
# when it is declared (a quorvel_* entry of its DEPS must stand before it) and,
# at the end of the configure step, each #include line of its files must name
# a header of its own folder, of a library before it, or of no quorvel_*
# library (engine/, platform/, the system's headers). A quorvel_* library not
# in the list (a game, the shell) stands above all of them. The same include
# check runs as the ctest layer_includes over the tree as it is.
function(quorvel_layers)
    set_property(GLOBAL PROPERTY QUORVEL_LAYERS ${ARGN})
    cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL quorvel_finish_layers)
endfunction()

# The rank of a library in the layers (0 is the bottom); -1 when it is not a
# layer of the list.
function(quorvel_layer_rank lib out)
    get_property(layers GLOBAL PROPERTY QUORVEL_LAYERS)
    list(FIND layers ${lib} rank)
    set(${out} ${rank} PARENT_SCOPE)
endfunction()

# Fails the configure step when a layer lists a quorvel_* library that does
# not stand before it.
function(quorvel_check_layer_deps lib)
    quorvel_layer_rank(${lib} rank)
    if(rank EQUAL -1)
        return()
    endif()
    get_property(layers GLOBAL PROPERTY QUORVEL_LAYERS)
    list(JOIN layers " < " layers)
    foreach(dep ${ARGN})
        if(NOT dep MATCHES "^quorvel_")
            continue()
        endif()
        quorvel_layer_rank(${dep} dep_rank)
        if(dep_rank EQUAL -1)
            message(FATAL_ERROR "Layers: ${lib} lists ${dep}, which is no layer of the shared code (a game, the "
                                "shell or a test library stands above every layer). The layers, bottom first: ${layers}")
        elseif(NOT dep_rank LESS rank)
            message(FATAL_ERROR "Layers: ${lib} lists ${dep}, which is above it (or is itself). A layer may use "
                                "only the ones before it: ${layers}")
        endif()
    endforeach()
endfunction()

# Run at the end of the configure step: writes the map of the libraries'
# folders for the ctest layer_includes, then checks the include lines.
function(quorvel_finish_layers)
    get_property(layers GLOBAL PROPERTY QUORVEL_LAYERS)
    get_property(dirs GLOBAL PROPERTY QUORVEL_LIBRARY_DIRS)
    set(map ${CMAKE_BINARY_DIR}/QuorvelLayers.cmake)
    file(WRITE ${map} "# Written by the configure step (cmake/Quorvel.cmake).\n"
                      "set(QUORVEL_SOURCE_ROOT \"${CMAKE_SOURCE_DIR}\")\n"
                      "set(QUORVEL_LAYERS \"${layers}\")\n"
                      "set(QUORVEL_LIBRARY_DIRS \"${dirs}\")\n")
    quorvel_check_layer_includes("${CMAKE_SOURCE_DIR}" "${layers}" "${dirs}")
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/LayerIncludes.cmake)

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
    quorvel_check_layer_deps(${QL_NAME} ${QL_DEPS})
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    set_property(GLOBAL APPEND PROPERTY QUORVEL_LIBRARY_DIRS "${QL_NAME}=${rel}")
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
