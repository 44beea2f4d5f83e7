# The include check of the layers (see quorvel_layers in Quorvel.cmake).
#
# quorvel_check_layer_includes(<source root> <layers> <library dirs>) reads
# each source and header of each layer (leaving out the folders of nested
# libraries) and fails when an #include "..." line names a file of a
# quorvel_* library that does not stand before it. <library dirs> holds
# "<library>=<folder relative to the root>" entries.
#
# Run as a script (cmake -DLAYER_MAP=<build>/QuorvelLayers.cmake -P
# LayerIncludes.cmake) it checks the tree as it is now, with the map the
# configure step wrote.

function(quorvel_check_layer_includes root layers library_dirs)
    set(all_dirs "")
    foreach(entry ${library_dirs})
        string(REPLACE "=" ";" pair "${entry}")
        list(GET pair 0 lib)
        list(GET pair 1 dir)
        set(owner_${dir} ${lib})
        list(APPEND all_dirs ${dir})
    endforeach()
    set(faults "")
    foreach(lib ${layers})
        list(FIND layers ${lib} rank)
        set(lib_dir "")
        foreach(dir ${all_dirs})
            if(owner_${dir} STREQUAL lib)
                set(lib_dir ${dir})
            endif()
        endforeach()
        if(lib_dir STREQUAL "")
            continue()
        endif()
        file(GLOB_RECURSE files ${root}/${lib_dir}/*.h ${root}/${lib_dir}/*.cpp)
        foreach(file ${files})
            file(RELATIVE_PATH rel ${root} ${file})
            # The file belongs to the library whose folder is the nearest above it.
            get_filename_component(d ${rel} DIRECTORY)
            while(NOT d STREQUAL "" AND NOT DEFINED owner_${d})
                get_filename_component(d ${d} DIRECTORY)
            endwhile()
            if(NOT d STREQUAL lib_dir)
                continue()
            endif()
            file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
            foreach(line ${lines})
                string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" inc "${line}")
                get_filename_component(d ${inc} DIRECTORY)
                while(NOT d STREQUAL "" AND NOT DEFINED owner_${d})
                    get_filename_component(d ${d} DIRECTORY)
                endwhile()
                if(d STREQUAL "")
                    continue()
                endif()
                set(owner ${owner_${d}})
                if(owner STREQUAL lib OR NOT owner MATCHES "^quorvel_")
                    continue()
                endif()
                list(FIND layers ${owner} owner_rank)
                if(owner_rank EQUAL -1 OR NOT owner_rank LESS rank)
                    list(APPEND faults "  ${rel} (${lib}) includes ${inc} (${owner})")
                endif()
            endforeach()
        endforeach()
    endforeach()
    if(faults)
        list(JOIN faults "\n" text)
        list(JOIN layers " < " order)
        message(FATAL_ERROR "Layers: these files include a header of a library above their own; a layer may "
                            "use only the ones before it (${order}):\n${text}")
    endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND DEFINED LAYER_MAP)
    include(${LAYER_MAP})
    quorvel_check_layer_includes("${QUORVEL_SOURCE_ROOT}" "${QUORVEL_LAYERS}" "${QUORVEL_LIBRARY_DIRS}")
    message(STATUS "Layers: every include line of the shared layers points down")
endif()
