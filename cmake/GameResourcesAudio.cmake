# The game's fonts, and the suite that checks the fonts, sounds and string
# tables (Classes/tests/resources-audio). Included once every part is added.
#
# The font files the game names are not ours; each stands for a free font
# with Vietnamese coverage from a Debian font package (scripts/setup
# installs them). resources/Resources-gen/fonts/aliases.json
# maps every name the game uses to the free file, and this copies the free
# files into the build's game resources beside the map, so that a fresh
# clone's build has every font without shipping font files in the tree.

set(GAME_FONTS_DIR "${CMAKE_BINARY_DIR}/resources/game/Resources-gen/fonts")
set(GAME_FONT_ALIASES "${PROJECT_SOURCE_DIR}/resources/Resources-gen/fonts/aliases.json")
# Every file an alias may name, from fonts-roboto-unhinted.
set(GAME_FONT_FILES
    /usr/share/fonts/truetype/roboto/unhinted/RobotoCondensed-Bold.ttf
    /usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Regular.ttf)

set(game_font_names "")
foreach(font IN LISTS GAME_FONT_FILES)
    get_filename_component(name "${font}" NAME)
    list(APPEND game_font_names "${name}")
    configure_file("${font}" "${GAME_FONTS_DIR}/${name}" COPYONLY)
endforeach()

# An alias to a file that is not copied would fail only at run time: stop here.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${GAME_FONT_ALIASES}")
file(READ "${GAME_FONT_ALIASES}" game_font_map)
string(JSON alias_count LENGTH "${game_font_map}")
if(alias_count GREATER 0)
    math(EXPR last_alias "${alias_count} - 1")
    foreach(index RANGE ${last_alias})
        string(JSON alias MEMBER "${game_font_map}" ${index})
        string(JSON target GET "${game_font_map}" "${alias}")
        if(NOT target IN_LIST game_font_names)
            message(FATAL_ERROR "${GAME_FONT_ALIASES}: ${alias} maps to ${target}, "
                                "which GAME_FONT_FILES does not copy")
        endif()
    endforeach()
endif()

# The suite measures decoded sounds with SDL2_mixer and looks up glyphs with
# FreeType directly; it reads the sounds and tables from the source tree and
# the fonts from the build's copy.
if(TARGET game-resources-audio-tests)
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(GAME_RESOURCES_AUDIO_DEPS REQUIRED IMPORTED_TARGET sdl2 SDL2_mixer freetype2)
    target_link_libraries(game-resources-audio-tests PRIVATE
        PkgConfig::GAME_RESOURCES_AUDIO_DEPS)
    target_compile_definitions(game-resources-audio-tests PRIVATE
        GAME_RESOURCES_SOURCE_DIR="${PROJECT_SOURCE_DIR}/resources"
        GAME_FONTS_DIR="${GAME_FONTS_DIR}")
endif()
