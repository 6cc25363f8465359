# orvane_sources(<variable> <folder>...): every source file below the folders.
function(orvane_sources variable)
    list(TRANSFORM ARGN APPEND /*.cpp OUTPUT_VARIABLE patterns)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${patterns})
    set(${variable} ${found} PARENT_SCOPE)
endfunction()

# orvane_layer(<name> FOLDERS <folder>... [USES <layer>...] [LIBRARIES <target>...])
#
# An object library whose include path holds links to its own folders and to those of the layers it uses, so that an
# include which points up does not compile.
function(orvane_layer name)
    cmake_parse_arguments(PARSE_ARGV 1 layer "" "" "FOLDERS;USES;LIBRARIES")
    orvane_sources(sources ${layer_FOLDERS})
    add_library(${name} OBJECT ${sources})

    set(view ${PROJECT_BINARY_DIR}/layers/${name})
    foreach(folder IN LISTS layer_FOLDERS)
        cmake_path(GET folder PARENT_PATH parent)
        file(MAKE_DIRECTORY ${view}/${parent})
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${view}/${folder} SYMBOLIC)
    endforeach()
    target_include_directories(${name} PUBLIC ${view})
    target_link_libraries(${name} PUBLIC ${layer_USES} fmt::fmt-header-only PRIVATE ${layer_LIBRARIES})
endfunction()

# orvane_program(<name> LIBRARIES <target>...): the program whose sources are in programs/<name>.
function(orvane_program name)
    cmake_parse_arguments(PARSE_ARGV 1 program "" "" LIBRARIES)
    orvane_sources(sources programs/${name})
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${program_LIBRARIES} CLI11::CLI11)
endfunction()
