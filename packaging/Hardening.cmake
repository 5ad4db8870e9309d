# SPDX-License-Identifier: GPL-3.0-or-later
# Debian's hardening flags, as dpkg-buildflags gives them with every
# hardening feature on: fortified functions, the stack protector, format
# checks, read-only relocations bound at start (relro, bindnow); PIE is the
# compiler's default. Every program of the project gets them, so what the
# tests run is what the package ships. The build type keeps choosing the
# optimisation and the debug information, and fortifying needs an optimised
# build, so a Debug build goes without it. Sanitized and fuzz builds go
# without all of them.
option(KB_HARDENING "Build with Debian's hardening flags (dpkg-buildflags)" ON)
find_program(KB_DPKG_BUILDFLAGS dpkg-buildflags)
if(KB_HARDENING AND KB_DPKG_BUILDFLAGS AND NOT KB_SANITIZE AND NOT KB_BUILD_FUZZ)
    function(kb_buildflags out name)
        execute_process(
            COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                ${KB_DPKG_BUILDFLAGS} --get ${name}
            OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
        separate_arguments(flags UNIX_COMMAND "${flags}")
        list(FILTER flags EXCLUDE REGEX "^-O|^-g$|^-ffile-prefix-map=")
        if(CMAKE_BUILD_TYPE STREQUAL "Debug")
            list(FILTER flags EXCLUDE REGEX "^-D_FORTIFY_SOURCE")
        endif()
        set(${out} ${flags} PARENT_SCOPE)
    endfunction()
    kb_buildflags(kb_cppflags CPPFLAGS)
    kb_buildflags(kb_cxxflags CXXFLAGS)
    kb_buildflags(kb_ldflags LDFLAGS)
    target_compile_options(kestrelbay_flags INTERFACE ${kb_cppflags} ${kb_cxxflags})
    target_link_options(kestrelbay_flags INTERFACE ${kb_ldflags})
    message(STATUS "Hardening flags: ${kb_cppflags} ${kb_cxxflags} ${kb_ldflags}")
endif()
