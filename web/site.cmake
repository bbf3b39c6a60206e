# Lays out the web site after the game is linked (run by sl_web_app in cmake/web.cmake):
#   cmake -DWEB_DIR=web -DSITE_DIR=out -DGAME=second-look -DASSET_DIR=assets
#         "-DON_DEMAND=photos" -P web/site.cmake
# SITE_DIR already holds GAME.js, GAME.wasm and GAME.data. This adds the page, its style and
# glue, the manifest and icons, the on-demand assets, and the service worker with its version
# (a hash of every file it caches) and file lists.
cmake_minimum_required(VERSION 3.20)

foreach(_v WEB_DIR SITE_DIR GAME ASSET_DIR)
  if(NOT DEFINED ${_v})
    message(FATAL_ERROR "site.cmake: ${_v} not set")
  endif()
endforeach()

# The page, with the game's script name filled in.
file(READ "${WEB_DIR}/index.html" _html)
string(REPLACE "@SL_WEB_GAME_JS@" "${GAME}.js" _html "${_html}")
file(WRITE "${SITE_DIR}/index.html.new" "${_html}")
file(COPY_FILE "${SITE_DIR}/index.html.new" "${SITE_DIR}/index.html" ONLY_IF_DIFFERENT)
file(REMOVE "${SITE_DIR}/index.html.new")

foreach(_f shell.js style.css manifest.webmanifest)
  file(COPY_FILE "${WEB_DIR}/${_f}" "${SITE_DIR}/${_f}" ONLY_IF_DIFFERENT)
endforeach()
file(MAKE_DIRECTORY "${SITE_DIR}/icons")
file(GLOB _icons RELATIVE "${WEB_DIR}/icons" "${WEB_DIR}/icons/*.png")
foreach(_f IN LISTS _icons)
  file(COPY_FILE "${WEB_DIR}/icons/${_f}" "${SITE_DIR}/icons/${_f}" ONLY_IF_DIFFERENT)
endforeach()

# On-demand assets keep their path under assets/: the game opens /assets/photos/x.jpg and the
# page fetches assets/photos/x.jpg into exactly that place.
# An item is a folder (everything in it) or a file pattern, both relative to ASSET_DIR.
set(_lazy "")
set(_files "")
foreach(_item IN LISTS ON_DEMAND)
  if(IS_DIRECTORY "${ASSET_DIR}/${_item}")
    file(GLOB_RECURSE _found RELATIVE "${ASSET_DIR}" "${ASSET_DIR}/${_item}/*")
  else()
    file(GLOB_RECURSE _found RELATIVE "${ASSET_DIR}" "${ASSET_DIR}/${_item}")
  endif()
  list(APPEND _files ${_found})
endforeach()
list(REMOVE_DUPLICATES _files)
list(SORT _files)
foreach(_f IN LISTS _files)
  get_filename_component(_d "${SITE_DIR}/assets/${_f}" DIRECTORY)
  file(MAKE_DIRECTORY "${_d}")
  file(COPY_FILE "${ASSET_DIR}/${_f}" "${SITE_DIR}/assets/${_f}" ONLY_IF_DIFFERENT)
  list(APPEND _lazy "assets/${_f}")
endforeach()

# Files left from an earlier list (an asset moved to the preload, or deleted) go.
file(GLOB_RECURSE _old RELATIVE "${SITE_DIR}" "${SITE_DIR}/assets/*")
foreach(_f IN LISTS _old)
  if(NOT _f IN_LIST _lazy)
    file(REMOVE "${SITE_DIR}/${_f}")
  endif()
endforeach()

# What the service worker fetches at install: the page and everything it needs to start,
# the splash it shows at once included.
set(_core ./ index.html shell.js style.css manifest.webmanifest "${GAME}.js" "${GAME}.wasm")
if("assets/ui/spr_splash.png" IN_LIST _lazy)
  list(APPEND _core "assets/ui/spr_splash.png")
  list(REMOVE_ITEM _lazy "assets/ui/spr_splash.png")
endif()
if(EXISTS "${SITE_DIR}/${GAME}.data")
  list(APPEND _core "${GAME}.data")
endif()
foreach(_f IN LISTS _icons)
  list(APPEND _core "icons/${_f}")
endforeach()

# The version changes whenever any cached file does.
set(_all "")
foreach(_f IN LISTS _core _lazy)
  if(NOT _f STREQUAL "./")
    file(SHA256 "${SITE_DIR}/${_f}" _h)
    string(APPEND _all "${_f} ${_h}\n")
  endif()
endforeach()
string(SHA256 _version "${_all}")
string(SUBSTRING "${_version}" 0 16 _version)

function(js_list out)
  set(_s "")
  foreach(_f IN LISTS ARGN)
    string(APPEND _s "\n  '${_f}',")
  endforeach()
  if(_s)
    string(APPEND _s "\n")
  endif()
  set(${out} "${_s}" PARENT_SCOPE)
endfunction()
js_list(_core_js ${_core})
js_list(_lazy_js ${_lazy})

file(READ "${WEB_DIR}/sw.js" _sw)
string(REPLACE "@SL_WEB_VERSION@" "${_version}" _sw "${_sw}")
string(REPLACE "/*@SL_WEB_CORE@*/" "${_core_js}" _sw "${_sw}")
string(REPLACE "/*@SL_WEB_LAZY@*/" "${_lazy_js}" _sw "${_sw}")
file(WRITE "${SITE_DIR}/sw.js" "${_sw}")

list(LENGTH _lazy _n)
message(STATUS "web site ${SITE_DIR}: version ${_version}, ${_n} on-demand files")
