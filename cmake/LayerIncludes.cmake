# The include checks of the layers and folders (see quorvel_layers and
# quorvel_keep_below in Quorvel.cmake).
#
# quorvel_check_layer_includes(<source root> <layers> <library dirs>) reads
# each source and header of each layer (leaving out the folders of nested
# libraries) and fails when an #include "..." line names a file of a
# quorvel_* library that does not stand before it. <library dirs> holds
# "<library>=<folder relative to the root>" entries.
#
# quorvel_check_folder_includes(<source root> <rules>) reads every source
# and header under each rule's folder, whatever library it belongs to, and
# fails when an #include "..." line names a file under a folder the rule
# puts above it (named from the root or from the including file's folder).
# A rule is "<folder>|<above>|<above>...", folders relative to the root.
#
# Run as a script (cmake -DLAYER_MAP=<build>/QuorvelLayers.cmake -P
# LayerIncludes.cmake) it checks the tree as it is now, with the map the
# configure step wrote.

# Sets <out> to TRUE when the relative path <path> is <folder> or lies under it.
function(quorvel_path_under path folder out)
    string(LENGTH "${folder}/" n)
    string(SUBSTRING "${path}/" 0 ${n} head)
    if(head STREQUAL "${folder}/")
        set(${out} TRUE PARENT_SCOPE)
    else()
        set(${out} FALSE PARENT_SCOPE)
    endif()
endfunction()

function(quorvel_check_folder_includes root rules)
    set(faults "")
    foreach(rule ${rules})
        string(REPLACE "|" ";" above "${rule}")
        list(POP_FRONT above folder)
        file(GLOB_RECURSE files ${root}/${folder}/*.h ${root}/${folder}/*.cpp)
        foreach(file ${files})
            file(RELATIVE_PATH rel ${root} ${file})
            get_filename_component(file_dir ${file} DIRECTORY)
            file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
            foreach(line ${lines})
                string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" inc "${line}")
                # The name as written (from the root) and as a path from the file's own folder.
                get_filename_component(beside ${inc} ABSOLUTE BASE_DIR ${file_dir})
                file(RELATIVE_PATH beside ${root} ${beside})
                foreach(top ${above})
                    quorvel_path_under("${inc}" "${top}" from_root)
                    quorvel_path_under("${beside}" "${top}" from_file)
                    if(from_root OR from_file)
                        list(APPEND faults "  ${rel} includes ${inc} (${top})")
                    endif()
                endforeach()
            endforeach()
        endforeach()
    endforeach()
    if(faults)
        list(JOIN faults "\n" text)
        message(FATAL_ERROR "Layers: these files include a header of a folder above their own, which they may "
                            "not reach (quorvel_keep_below):\n${text}")
    endif()
endfunction()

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
    quorvel_check_folder_includes("${QUORVEL_SOURCE_ROOT}" "${QUORVEL_FOLDER_RULES}")
    quorvel_check_layer_includes("${QUORVEL_SOURCE_ROOT}" "${QUORVEL_LAYERS}" "${QUORVEL_LIBRARY_DIRS}")
    message(STATUS "Layers: every include line of the shared layers and folders points down")
endif()
