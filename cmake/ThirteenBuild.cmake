# Build settings shared by every target of the project.

option(THIRTEEN_WERROR "Treat compiler warnings as errors" OFF)
set(THIRTEEN_SANITIZE "" CACHE STRING
    "Sanitizers to build with: empty, 'address,undefined' or 'thread'")
option(THIRTEEN_BENCH "Build the benchmarks in bench/" ON)

if(THIRTEEN_SANITIZE)
    add_compile_options(-fsanitize=${THIRTEEN_SANITIZE} -fno-omit-frame-pointer
                        -fno-sanitize-recover=all)
    add_link_options(-fsanitize=${THIRTEEN_SANITIZE})
endif()

# Warnings for our own targets only (third-party headers are system includes).
function(thirteen_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    if(THIRTEEN_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

find_package(GTest REQUIRED)
include(GoogleTest)

# thirteen_add_gtest(<name> SOURCES ... [LIBRARIES ...] [LABELS ...] [TIMEOUT <seconds>])
# One GoogleTest executable whose cases ctest discovers one by one. The label
# "threaded" marks the suites that CI also runs under ThreadSanitizer.
function(thirteen_add_gtest name)
    cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBRARIES;LABELS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} GTest::gtest GTest::gmock
                                          GTest::gtest_main)
    thirteen_warnings(${name})
    # TIMEOUT, in seconds, bounds each test of the executable: a threaded
    # test that hangs fails on its own instead of holding the whole run.
    set(properties)
    if(ARG_TIMEOUT)
        set(properties PROPERTIES TIMEOUT ${ARG_TIMEOUT})
    endif()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120 TEST_LIST ${name}_TESTS ${properties})
    # Labels are set after discovery by a script of their own: passed through
    # gtest_discover_tests, a list of labels loses all but its first.
    set(labels_script "${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake")
    file(WRITE "${labels_script}"
         "if(DEFINED ${name}_TESTS)\n"
         "  set_tests_properties(\${${name}_TESTS} PROPERTIES LABELS \"${ARG_LABELS}\")\n"
         "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${labels_script}")
    foreach(label IN LISTS ARG_LABELS)
        set_property(GLOBAL APPEND PROPERTY THIRTEEN_TESTS_${label} ${name})
        set_property(GLOBAL APPEND PROPERTY THIRTEEN_TEST_LABELS ${label})
    endforeach()
    set_property(GLOBAL APPEND PROPERTY THIRTEEN_TESTS_all ${name})
endfunction()

# One aggregate target per test label ("tests-threaded", ...) and "tests-all",
# so a build can compile exactly the suites it is going to run.
function(thirteen_finish_test_groups)
    get_property(labels GLOBAL PROPERTY THIRTEEN_TEST_LABELS)
    list(APPEND labels all threaded)
    list(REMOVE_DUPLICATES labels)
    foreach(label IN LISTS labels)
        get_property(targets GLOBAL PROPERTY THIRTEEN_TESTS_${label})
        add_custom_target(tests-${label})
        if(targets)
            add_dependencies(tests-${label} ${targets})
        endif()
    endforeach()
endfunction()

# thirteen_add_test_areas(<prefix> DIR <tests dir> LIBRARIES ... LABEL <label>
#                         [GL_AREAS ...] [INCLUDES ...])
# Every <tests dir>/<area>/*.cpp becomes <prefix>-<area>-tests, and
# <tests dir>/<area>/threaded/*.cpp becomes <prefix>-<area>-threaded-tests
# (labelled "threaded" too). Areas in GL_AREAS draw through Mesa and take the
# platform layer's leak-check options. Every executable links stage-test-support
# (libraries/stage/tests/support) once the platform layer has made it.
function(thirteen_add_test_areas prefix)
    cmake_parse_arguments(ARG "" "DIR;LABEL" "LIBRARIES;GL_AREAS;INCLUDES" ${ARGN})
    # The platform layer's test helpers (the loopback HTTP server, ...).
    if(TARGET stage-test-support)
        list(APPEND ARG_LIBRARIES stage-test-support)
    endif()
    file(GLOB areas LIST_DIRECTORIES true CONFIGURE_DEPENDS "${ARG_DIR}/*")
    foreach(area_dir IN LISTS areas)
        if(NOT IS_DIRECTORY "${area_dir}")
            continue()
        endif()
        get_filename_component(area "${area_dir}" NAME)
        foreach(kind plain threaded)
            if(kind STREQUAL plain)
                file(GLOB sources CONFIGURE_DEPENDS "${area_dir}/*.cpp")
                set(target ${prefix}-${area}-tests)
                set(labels ${ARG_LABEL})
            else()
                file(GLOB sources CONFIGURE_DEPENDS "${area_dir}/threaded/*.cpp")
                set(target ${prefix}-${area}-threaded-tests)
                set(labels ${ARG_LABEL} threaded)
            endif()
            if(NOT sources)
                continue()
            endif()
            thirteen_add_gtest(${target} SOURCES ${sources}
                LIBRARIES ${ARG_LIBRARIES} LABELS ${labels})
            target_include_directories(${target} PRIVATE "${ARG_DIR}" ${ARG_INCLUDES})
            if(area IN_LIST ARG_GL_AREAS)
                target_sources(${target} PRIVATE
                    "${PROJECT_SOURCE_DIR}/libraries/stage/tests/GlLeakCheckOptions.cpp")
            endif()
        endforeach()
    endforeach()
endfunction()
