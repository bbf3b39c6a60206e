# Web build of Second Look (Emscripten). The web preset reads this file as CMAKE_PROJECT_INCLUDE
# (at the end of the top-level project() call) and SL_WEB_APP names the executable that becomes
# the page; see the end of this file and docs/web.md. The web backend (src/backends/web) draws
# on the page's canvas itself: no SDL or other library is needed beyond Emscripten's own.
include_guard(GLOBAL)

if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "cmake/web.cmake is for the Emscripten toolchain (emcmake cmake ...)")
endif()

# Header-only libraries from the build machine's Debian packages (nlohmann-json3-dev). The
# toolchain searches packages inside its sysroot only, and the system's own package file would
# add -I/usr/include, whose C library headers clash with Emscripten's. So a small package file
# in the build folder offers the same target with only that library's headers on its path.
function(_sl_web_header_package pkg header_dir system_config_dir)
  if(NOT EXISTS "${header_dir}" OR NOT EXISTS "${system_config_dir}/${pkg}ConfigVersion.cmake")
    return()
  endif()
  get_filename_component(_leaf "${header_dir}" NAME)
  set(_root "${CMAKE_BINARY_DIR}/web-headers/${pkg}")
  file(MAKE_DIRECTORY "${_root}/include")
  if(NOT EXISTS "${_root}/include/${_leaf}")
    file(CREATE_LINK "${header_dir}" "${_root}/include/${_leaf}" SYMBOLIC)
  endif()
  file(WRITE "${_root}/${pkg}ConfigVersion.cmake"
    "include(\"${system_config_dir}/${pkg}ConfigVersion.cmake\")\n")
  file(WRITE "${_root}/${pkg}Config.cmake"
    "if(NOT TARGET ${pkg}::${pkg})\n"
    "  add_library(${pkg}::${pkg} INTERFACE IMPORTED)\n"
    "  set_target_properties(${pkg}::${pkg} PROPERTIES\n"
    "    INTERFACE_INCLUDE_DIRECTORIES \"${_root}/include\")\n"
    "endif()\n")
  set(${pkg}_DIR "${_root}" CACHE PATH "" FORCE)
endfunction()
_sl_web_header_package(nlohmann_json /usr/include/nlohmann /usr/share/cmake/nlohmann_json)

set(SL_WEB_DIR "${CMAKE_CURRENT_LIST_DIR}/../web")
cmake_path(NORMAL_PATH SL_WEB_DIR)

# The page's functions for the backend: web/include/sl_web.h and the JS library behind it.
if(NOT TARGET sl_web)
  add_library(sl_web INTERFACE)
  target_include_directories(sl_web INTERFACE "${SL_WEB_DIR}/include")
  target_link_options(sl_web INTERFACE "SHELL:--js-library ${SL_WEB_DIR}/library.js")
endif()

# Small code: -Oz everywhere in the web build, and no run-time type information (nothing the
# web build compiles asks for it; the desktop's SDL backend does, and keeps it).
add_compile_options("$<$<CONFIG:Release,MinSizeRel>:-Oz>" "$<$<COMPILE_LANGUAGE:CXX>:-fno-rtti>")

# Files the page fetches when the game first uses them (folders or file patterns of assets/);
# everything else the game reads at start (its tables) is preloaded.
set(SL_WEB_ON_DEMAND "photos;thumbs;ui;sounds;fonts;licenses" CACHE STRING
    "Asset folders or file patterns the page fetches when the game needs them")
set(SL_WEB_PRELOAD "sprites.tsv;levels.tsv;credits.tsv;settings.txt;densities.tsv" CACHE STRING
    "Asset files preloaded into /assets before the game starts")

# sl_web_app(<target>
#            [ASSET_DIR <dir>]          default: <source>/assets
#            [ON_DEMAND <item>...]      default: SL_WEB_ON_DEMAND
#            [SITE_DIR <dir>])          default: <build>/site, the folder to serve
#
# Makes <target> a web page: <SITE_DIR>/index.html with <target>.js, .wasm and .data beside it,
# the shell's files, the on-demand assets under assets/, and a service worker listing them.
function(sl_web_app target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "ASSET_DIR;SITE_DIR" "ON_DEMAND")
  if(NOT ARG_ASSET_DIR)
    set(ARG_ASSET_DIR "${CMAKE_SOURCE_DIR}/assets")
  endif()
  if(NOT ARG_ON_DEMAND)
    set(ARG_ON_DEMAND ${SL_WEB_ON_DEMAND})
  endif()
  if(NOT ARG_SITE_DIR)
    set(ARG_SITE_DIR "${CMAKE_BINARY_DIR}/site")
  endif()
  set(SL_WEB_SITE_DIR "${ARG_SITE_DIR}" PARENT_SCOPE)

  get_target_property(_name ${target} OUTPUT_NAME)
  if(NOT _name)
    set(_name ${target})
  endif()
  # Plain .js output: the page is our own web/index.html.
  set_target_properties(${target} PROPERTIES
    SUFFIX ".js"
    RUNTIME_OUTPUT_DIRECTORY "${ARG_SITE_DIR}")

  target_link_libraries(${target} PRIVATE sl_web)
  target_link_options(${target} PRIVATE
    "SHELL:-s ENVIRONMENT=web"
    "SHELL:-s ALLOW_MEMORY_GROWTH=1"
    "SHELL:-s EXIT_RUNTIME=0"
    "SHELL:-s EXPORTED_RUNTIME_METHODS=['FS','UTF8ToString','stringToUTF8','addRunDependency','removeRunDependency']"
    "SHELL:-s EXPORTED_FUNCTIONS=['_main']"
    "-lidbfs.js"
    # The page calls sl_web_audio_unlock itself (nothing in C does).
    "SHELL:-s DEFAULT_LIBRARY_FUNCS_TO_INCLUDE=['sl_web_audio_unlock']"
    "$<$<CONFIG:Release,MinSizeRel>:-Oz>"
    "$<$<CONFIG:Release,MinSizeRel>:SHELL:-s ASSERTIONS=0>"
    # The names of the wasm's functions, for the size report (site.cmake moves it out of the site).
    "--emit-symbol-map")

  set(_preload "")
  foreach(_f IN LISTS SL_WEB_PRELOAD)
    list(APPEND _preload "SHELL:--preload-file ${ARG_ASSET_DIR}/${_f}@/assets/${_f}")
  endforeach()
  target_link_options(${target} PRIVATE ${_preload})
  # The page's files are laid out after each link, so a change to them or an asset relinks.
  file(GLOB_RECURSE _assets CONFIGURE_DEPENDS "${ARG_ASSET_DIR}/*")
  file(GLOB_RECURSE _web CONFIGURE_DEPENDS "${SL_WEB_DIR}/*")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
    ${_assets} ${_web})

  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND "${CMAKE_COMMAND}"
      "-DWEB_DIR=${SL_WEB_DIR}" "-DSITE_DIR=${ARG_SITE_DIR}" "-DGAME=${_name}"
      "-DASSET_DIR=${ARG_ASSET_DIR}" "-DON_DEMAND=${ARG_ON_DEMAND}"
      "-DSIZE_REPORT=${CMAKE_BINARY_DIR}/web-size-report.txt"
      "-DSYMBOLS=${CMAKE_BINARY_DIR}/${_name}.wasm.symbols"
      -P "${SL_WEB_DIR}/site.cmake"
    VERBATIM)
endfunction()

# Used as CMAKE_PROJECT_INCLUDE (the web preset sets it): SL_WEB_APP names the executable, and
# sl_web_app() runs once the top-level CMakeLists.txt has been read.
set(SL_WEB_APP "" CACHE STRING "Executable to make into the web page when this file is CMAKE_PROJECT_INCLUDE")
if(SL_WEB_APP)
  cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL sl_web_app "${SL_WEB_APP}")
endif()
