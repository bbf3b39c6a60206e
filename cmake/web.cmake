# Web build of Second Look (Emscripten). Include this from the top-level CMakeLists.txt before
# the find_package() calls for SDL2 and its libraries:
#
#   if(EMSCRIPTEN)
#     include(cmake/web.cmake)                    # finds the wasm SDL2 stack, see below
#   endif()
#   ...                                          # find_package(SDL2 ...) anywhere, unchanged
#   if(EMSCRIPTEN)
#     sl_web_app(second-look)                      # link flags, the page, preloaded assets
#   endif()
#
# The SDL2 stack comes from scripts/web-deps.sh (Debian's sources built for wasm) in the prefix
# SL_WEB_DEPS_PREFIX. Emscripten's own SDL2 "port" downloads its sources and cannot work here;
# pointing every <Pkg>_DIR at our prefix keeps find_package() from falling back to it.
include_guard(GLOBAL)

if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "cmake/web.cmake is for the Emscripten toolchain (emcmake cmake ...)")
endif()

# scripts/web-deps.sh's cache: build/web-deps in this checkout, or $WEB_DEPS_DIR when set (one
# cache shared by several checkouts).
if(DEFINED ENV{WEB_DEPS_DIR})
  set(_sl_deps "$ENV{WEB_DEPS_DIR}/prefix")
else()
  set(_sl_deps "${CMAKE_SOURCE_DIR}/build/web-deps/prefix")
endif()
set(SL_WEB_DEPS_PREFIX "${_sl_deps}"
    CACHE PATH "Prefix holding SDL2 and its libraries built for wasm (scripts/web-deps.sh)")
if(NOT EXISTS "${SL_WEB_DEPS_PREFIX}/lib/cmake/SDL2/SDL2Config.cmake")
  message(FATAL_ERROR
    "No wasm SDL2 in ${SL_WEB_DEPS_PREFIX}. Run scripts/web-deps.sh first "
    "(or pass -DSL_WEB_DEPS_PREFIX=DIR).")
endif()

list(PREPEND CMAKE_FIND_ROOT_PATH "${SL_WEB_DEPS_PREFIX}")
list(PREPEND CMAKE_PREFIX_PATH "${SL_WEB_DEPS_PREFIX}")
foreach(_sl_pkg SDL2 SDL2_image SDL2_mixer SDL2_ttf freetype)
  set(${_sl_pkg}_DIR "${SL_WEB_DEPS_PREFIX}/lib/cmake/${_sl_pkg}" CACHE PATH "" FORCE)
endforeach()

# SDL2_image's package file asks for JPEG::JPEG and PNG::PNG even though ours decodes both with
# stb_image: empty targets satisfy it and add nothing to the link.
foreach(_sl_tgt JPEG::JPEG PNG::PNG)
  if(NOT TARGET ${_sl_tgt})
    add_library(${_sl_tgt} INTERFACE IMPORTED GLOBAL)
  endif()
endforeach()
set(JPEG_FOUND TRUE)
set(PNG_FOUND TRUE)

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
# target_link_libraries(<backend> PUBLIC sl_web) on the web build.
if(NOT TARGET sl_web)
  add_library(sl_web INTERFACE)
  target_include_directories(sl_web INTERFACE "${SL_WEB_DIR}/include")
  target_link_options(sl_web INTERFACE "SHELL:--js-library ${SL_WEB_DIR}/library.js")
endif()

# SDL2_mixer's audio code calls two JS library functions that nothing else pulls in. The
# setting's value holds '$' characters, which CMake mangles on a command line, so it goes
# through a response file.
set(SL_WEB_LINK_RSP "${CMAKE_BINARY_DIR}/web-link-flags.rsp")
file(WRITE "${SL_WEB_LINK_RSP}"
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=['$autoResumeAudioContext','$dynCall']\n")

# The wasm packages export SDL2::SDL2-static and friends. Give the game the plain names it uses
# on the desktop, so its target_link_libraries() need no #ifdef.
function(sl_web_sdl_aliases)
  foreach(_pair "SDL2::SDL2;SDL2::SDL2-static" "SDL2::SDL2main;SDL2::SDL2main"
                "SDL2_image::SDL2_image;SDL2_image::SDL2_image-static"
                "SDL2_mixer::SDL2_mixer;SDL2_mixer::SDL2_mixer-static"
                "SDL2_ttf::SDL2_ttf;SDL2_ttf::SDL2_ttf-static")
    list(GET _pair 0 _plain)
    list(GET _pair 1 _static)
    if(NOT TARGET ${_plain} AND TARGET ${_static})
      add_library(${_plain} INTERFACE IMPORTED GLOBAL)
      set_target_properties(${_plain} PROPERTIES INTERFACE_LINK_LIBRARIES ${_static})
    endif()
  endforeach()
endfunction()

# Find the stack here, with global targets, and add the plain names: a find_package() of the
# same packages later, in any folder (src/backends/sdl), then sees them and adds nothing.
set(_sl_global "${CMAKE_FIND_PACKAGE_TARGETS_GLOBAL}")
set(CMAKE_FIND_PACKAGE_TARGETS_GLOBAL ON)
foreach(_sl_pkg SDL2 SDL2_image SDL2_mixer SDL2_ttf)
  find_package(${_sl_pkg} REQUIRED CONFIG)
endforeach()
set(CMAKE_FIND_PACKAGE_TARGETS_GLOBAL "${_sl_global}")
sl_web_sdl_aliases()

# The splash, the main menu and the play screen are preloaded in English; the other languages'
# button art and the backgrounds of the other screens come when first shown.
set(SL_WEB_ON_DEMAND
    "photos;thumbs;ui/*_es.png;ui/*_pt.png;ui/*_de.png;ui/*_ru.png;ui/*_zh.png;ui/spr_stats_bg.png;ui/spr_options_bg.png;ui/spr_credits_bg.png;ui/spr_pub_bg.png;ui/spr_ls_cartel.png;ui/spr_ad_card.png"
    CACHE STRING
    "Asset folders or file patterns fetched when the game needs them instead of preloaded")

# sl_web_app(<target>
#            [ASSET_DIR <dir>]          default: <source>/assets, mounted at /assets
#            [ON_DEMAND <item>...]      default: SL_WEB_ON_DEMAND (photos, thumbs, some art)
#            [SITE_DIR <dir>])          default: <build>/site, the folder to serve
#
# Makes <target> a web page: <SITE_DIR>/index.html with <target>.js, .wasm and .data beside it,
# the shell's files, the on-demand assets under assets/, and a service worker listing them all.
# An ON_DEMAND item is a folder of ASSET_DIR (all of it) or a file pattern relative to ASSET_DIR
# such as "ui/*_zh.png" or "sounds/sound_background.ogg".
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
  # Plain .js output: the page is our own web/index.html, not one emcc generates (Debian's
  # HTML minifier step fails at -O1 and above).
  set_target_properties(${target} PROPERTIES
    SUFFIX ".js"
    RUNTIME_OUTPUT_DIRECTORY "${ARG_SITE_DIR}")

  target_link_libraries(${target} PRIVATE sl_web)
  target_link_options(${target} PRIVATE
    "SHELL:-s ENVIRONMENT=web"
    "SHELL:-s ALLOW_MEMORY_GROWTH=1"
    "SHELL:-s INITIAL_MEMORY=33554432"
    "SHELL:-s EXIT_RUNTIME=0"
    "SHELL:-s EXPORTED_RUNTIME_METHODS=['FS','UTF8ToString','addRunDependency','removeRunDependency']"
    "SHELL:-s EXPORTED_FUNCTIONS=['_main']"
    "-lidbfs.js"
    "@${SL_WEB_LINK_RSP}"
    "$<$<CONFIG:Release,MinSizeRel>:-Oz>"
    "$<$<CONFIG:Release,MinSizeRel>:SHELL:-s ASSERTIONS=0>")

  # Preload every asset except the on-demand folders; list what the preload holds so a changed
  # asset relinks the target.
  # (The packager matches each pattern against the whole path of every file and folder.)
  set(_excludes "")
  foreach(_item IN LISTS ARG_ON_DEMAND)
    list(APPEND _excludes "SHELL:--exclude-file ${ARG_ASSET_DIR}/${_item}")
  endforeach()
  target_link_options(${target} PRIVATE
    "SHELL:--preload-file ${ARG_ASSET_DIR}@/assets" ${_excludes})
  # The page's files are laid out after each link, so a change to them relinks too.
  file(GLOB_RECURSE _assets CONFIGURE_DEPENDS "${ARG_ASSET_DIR}/*")
  file(GLOB_RECURSE _web CONFIGURE_DEPENDS "${SL_WEB_DIR}/*")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
    ${_assets} ${_web} "${SL_WEB_LINK_RSP}")

  # The page, the service worker with its file lists, and the on-demand assets.
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND "${CMAKE_COMMAND}"
      "-DWEB_DIR=${SL_WEB_DIR}" "-DSITE_DIR=${ARG_SITE_DIR}" "-DGAME=${_name}"
      "-DASSET_DIR=${ARG_ASSET_DIR}" "-DON_DEMAND=${ARG_ON_DEMAND}"
      -P "${SL_WEB_DIR}/site.cmake"
    VERBATIM)
endfunction()

# Used as CMAKE_PROJECT_INCLUDE (the web preset sets it), this file is read at the end of the
# top-level project() call, and SL_WEB_APP names the executable to make into the page: the call
# to sl_web_app() then runs once the top-level CMakeLists.txt has been read, so that file needs
# no web lines of its own.
set(SL_WEB_APP "" CACHE STRING "Executable to make into the web page when this file is CMAKE_PROJECT_INCLUDE")
if(SL_WEB_APP)
  cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL sl_web_app "${SL_WEB_APP}")
endif()
