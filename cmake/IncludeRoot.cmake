# lumora_include_root(<target> <folder>): gives <target> an include root that holds only a
# link named after <folder>, so the target's users write "<folder>/..." and can reach nothing
# else of the project through it. A library that must not see a layer above it then cannot
# include that layer's headers: they are not on its path.
function(lumora_include_root target folder)
    get_filename_component(name ${folder} NAME)
    set(root ${PROJECT_BINARY_DIR}/include-roots/${name})
    file(MAKE_DIRECTORY ${root})
    if(NOT EXISTS ${root}/${name})
        file(CREATE_LINK ${folder} ${root}/${name} SYMBOLIC)
    endif()
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
        target_include_directories(${target} INTERFACE ${root})
    else()
        target_include_directories(${target} PUBLIC ${root})
    endif()
endfunction()
