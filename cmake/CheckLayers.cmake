# Checks the include rules that the include roots cannot express, over the tree at ROOT
# (cmake -DROOT=<dir> -P CheckLayers.cmake). Fails with one line per broken rule:
# - no project file includes with "../" (a relative climb gets round every include root);
# - nothing under Classes/board/ includes a board kind (swap/, slide/, tap/) or game/: the
#   base knows no kind, and only game/BoardKinds.cpp chooses between them;
# - nothing under Classes/ includes an SDL header (<SDL.h>, <SDL2/SDL.h>, <SDL_image.h>, ...):
#   the game sees engine types only, and the system's SDL2/ folder would get round its root.
if(NOT ROOT)
    message(FATAL_ERROR "CheckLayers: pass -DROOT=<source folder>")
endif()

set(faults "")
file(GLOB_RECURSE sources RELATIVE ${ROOT}
     ${ROOT}/engine/*.h ${ROOT}/engine/*.cpp ${ROOT}/Classes/*.h ${ROOT}/Classes/*.cpp
     ${ROOT}/platform/*.h ${ROOT}/platform/*.cpp)
foreach(source ${sources})
    if(source MATCHES "^Classes/")
        file(STRINGS ${ROOT}/${source} sdl REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](SDL2/)?SDL")
        foreach(line ${sdl})
            string(REGEX REPLACE "^[^<\"]*([<\"][^>\"]*[>\"]).*$" "\\1" header "${line}")
            list(APPEND faults "${source}: the game includes the SDL header ${header}")
        endforeach()
    endif()
    file(STRINGS ${ROOT}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${includes})
        string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" header "${line}")
        if(header MATCHES "\\.\\./")
            list(APPEND faults "${source}: includes \"${header}\" through a relative climb")
        endif()
        if(source MATCHES "^Classes/board/" AND header MATCHES "^(swap|slide|tap|game)/")
            list(APPEND faults "${source}: the board base includes the board kind \"${header}\"")
        endif()
    endforeach()
endforeach()

if(faults)
    list(JOIN faults "\n" text)
    message(FATAL_ERROR "Include rules broken:\n${text}")
endif()
