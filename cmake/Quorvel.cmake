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
    quorvel_defer_layer_checks()
endfunction()

# quorvel_keep_below(<folder> ABOVE <folder>...)
# Nothing under <folder> reaches up into the folders named after ABOVE (all
# relative to the source root): no file under it includes a header of theirs,
# and no library under it lists one of their libraries, whether it is a
# layer of quorvel_layers or not. Checked at the end of the configure step
# and, for the include lines, by the ctest layer_includes.
function(quorvel_keep_below folder)
    cmake_parse_arguments(KB "" "" "ABOVE" ${ARGN})
    if(NOT KB_ABOVE)
        message(FATAL_ERROR "quorvel_keep_below(${folder}) names no folder ABOVE it")
    endif()
    list(JOIN KB_ABOVE "|" above)
    set_property(GLOBAL APPEND PROPERTY QUORVEL_FOLDER_RULES "${folder}|${above}")
    quorvel_defer_layer_checks()
endfunction()

# The checks of the layers and folders run once, at the end of the configure step.
function(quorvel_defer_layer_checks)
    get_property(deferred GLOBAL PROPERTY QUORVEL_LAYER_CHECKS_DEFERRED)
    if(NOT deferred)
        set_property(GLOBAL PROPERTY QUORVEL_LAYER_CHECKS_DEFERRED TRUE)
        cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL quorvel_finish_layers)
    endif()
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

# Fails the configure step when a library under a folder of a
# quorvel_keep_below rule lists a library of a folder the rule puts above it.
function(quorvel_check_folder_deps rules library_dirs)
    foreach(entry ${library_dirs})
        string(REPLACE "=" ";" pair "${entry}")
        list(GET pair 0 lib)
        list(GET pair 1 dir)
        set(dir_of_${lib} ${dir})
    endforeach()
    set(faults "")
    foreach(rule ${rules})
        string(REPLACE "|" ";" above "${rule}")
        list(POP_FRONT above folder)
        foreach(entry ${library_dirs})
            string(REPLACE "=" ";" pair "${entry}")
            list(GET pair 0 lib)
            list(GET pair 1 dir)
            quorvel_path_under("${dir}" "${folder}" inside)
            if(NOT inside)
                continue()
            endif()
            get_property(deps GLOBAL PROPERTY QUORVEL_DEPS_${lib})
            foreach(dep ${deps})
                if(NOT DEFINED dir_of_${dep})
                    continue()
                endif()
                foreach(top ${above})
                    quorvel_path_under("${dir_of_${dep}}" "${top}" up)
                    if(up)
                        list(APPEND faults "  ${lib} (${dir}) lists ${dep} (${dir_of_${dep}})")
                    endif()
                endforeach()
            endforeach()
        endforeach()
    endforeach()
    if(faults)
        list(JOIN faults "\n" text)
        message(FATAL_ERROR "Layers: these libraries list a library of a folder above their own:\n${text}")
    endif()
endfunction()

# Run at the end of the configure step: writes the map of the libraries'
# folders and the folder rules for the ctest layer_includes, then checks the
# include lines and the folder rules' library lists.
function(quorvel_finish_layers)
    get_property(layers GLOBAL PROPERTY QUORVEL_LAYERS)
    get_property(dirs GLOBAL PROPERTY QUORVEL_LIBRARY_DIRS)
    get_property(rules GLOBAL PROPERTY QUORVEL_FOLDER_RULES)
    set(map ${CMAKE_BINARY_DIR}/QuorvelLayers.cmake)
    file(WRITE ${map} "# Written by the configure step (cmake/Quorvel.cmake).\n"
                      "set(QUORVEL_SOURCE_ROOT \"${CMAKE_SOURCE_DIR}\")\n"
                      "set(QUORVEL_LAYERS \"${layers}\")\n"
                      "set(QUORVEL_LIBRARY_DIRS \"${dirs}\")\n"
                      "set(QUORVEL_FOLDER_RULES \"${rules}\")\n")
    quorvel_check_folder_includes("${CMAKE_SOURCE_DIR}" "${rules}")
    quorvel_check_folder_deps("${rules}" "${dirs}")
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
    set_property(GLOBAL PROPERTY QUORVEL_DEPS_${QL_NAME} ${QL_DEPS})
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
