# Lays out the web site after the game is linked (run by sl_web_app in cmake/web.cmake):
#   cmake -DWEB_DIR=web -DSITE_DIR=out -DGAME=second-look -DASSET_DIR=assets
#         "-DON_DEMAND=photos" [-DPYTHON=python3] [-DSIZE_REPORT=file] [-DSYMBOLS=file]
#         -P web/site.cmake
# SITE_DIR already holds GAME.js, GAME.wasm and GAME.data. This adds the page, its style and
# glue, the manifest and icons, the on-demand assets with their smaller twins (WebP art, the
# font in WOFF2 parts: web/pack-site.py), the service worker with its version (a hash of every
# file it caches) and file lists, and a .br and .gz twin of every compressible file.
cmake_minimum_required(VERSION 3.20)

foreach(_v WEB_DIR SITE_DIR GAME ASSET_DIR)
  if(NOT DEFINED ${_v})
    message(FATAL_ERROR "site.cmake: ${_v} not set")
  endif()
endforeach()
if(NOT DEFINED PYTHON)
  # Debian's own Python first: it is the one with Pillow, fontTools and brotli installed.
  find_program(PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
  if(NOT PYTHON)
    find_program(PYTHON NAMES python3)
  endif()
endif()

foreach(_f save-lock.js shell.js manifest.webmanifest)
  file(COPY_FILE "${WEB_DIR}/${_f}" "${SITE_DIR}/${_f}" ONLY_IF_DIFFERENT)
endforeach()
file(MAKE_DIRECTORY "${SITE_DIR}/icons")
file(GLOB _icons RELATIVE "${WEB_DIR}/icons" "${WEB_DIR}/icons/*.png")
foreach(_f IN LISTS _icons)
  file(COPY_FILE "${WEB_DIR}/icons/${_f}" "${SITE_DIR}/icons/${_f}" ONLY_IF_DIFFERENT)
endforeach()

# On-demand assets keep their path under assets/: the game asks for ui/x.png and the page
# fetches assets/ui/x.png (or its WebP twin).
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
# The page draws the art at most at 2x (src/backends/web/web.cpp): the 3x variants stay out.
list(FILTER _files EXCLUDE REGEX "@[3-9]x\\.[a-z]+$")
list(SORT _files)
foreach(_f IN LISTS _files)
  get_filename_component(_d "${SITE_DIR}/assets/${_f}" DIRECTORY)
  file(MAKE_DIRECTORY "${_d}")
  file(COPY_FILE "${ASSET_DIR}/${_f}" "${SITE_DIR}/assets/${_f}" ONLY_IF_DIFFERENT)
  list(APPEND _lazy "assets/${_f}")
endforeach()

# The smaller twins: WebP art and photos, and the font's parts.
set(_webp "")
set(_fonts "")
if(PYTHON)
  execute_process(COMMAND "${PYTHON}" "${WEB_DIR}/pack-site.py" images "${SITE_DIR}"
    OUTPUT_VARIABLE _packed RESULT_VARIABLE _rc)
  if(_rc EQUAL 0)
    # Two lines of space-separated items (the font's carry ranges with commas, never ';').
    string(FIND "${_packed}" "\n" _nl)
    if(_nl GREATER_EQUAL 0)
      string(SUBSTRING "${_packed}" 0 ${_nl} _webp)
      math(EXPR _nl "${_nl} + 1")
      string(SUBSTRING "${_packed}" ${_nl} -1 _fonts)
      string(STRIP "${_fonts}" _fonts)
    endif()
  endif()
endif()
string(REPLACE " " ";" _webp_list "${_webp}")
# The page's list names the 1x files only: a density variant has a twin exactly when its 1x
# file has one (web/pack-site.py), so the list a 1x page reads does not grow with the variants.
set(_webp_page "")
foreach(_f IN LISTS _webp_list)
  if(_f AND NOT _f MATCHES "@[0-9]x\\.[a-z]+$")
    string(APPEND _webp_page " ${_f}")
  endif()
endforeach()
string(STRIP "${_webp_page}" _webp_page)
# A variant with a twin is fetched only as the twin: the worker need not list its original.
foreach(_f IN LISTS _webp_list)
  if(_f MATCHES "@[0-9]x\\.[a-z]+$")
    list(REMOVE_ITEM _lazy "assets/${_f}")
  endif()
endforeach()
foreach(_f IN LISTS _webp_list)
  if(_f)
    string(REGEX REPLACE "\\.(png|jpg)$" ".webp" _t "assets/${_f}")
    list(APPEND _lazy "${_t}")
  endif()
endforeach()
string(REGEX MATCHALL "fonts/[^| ]+" _font_files "${_fonts}")
foreach(_f IN LISTS _font_files)
  list(APPEND _lazy "assets/${_f}")
endforeach()

# Files left from an earlier layout (an asset moved or deleted, a twin no longer smaller) go.
file(GLOB_RECURSE _old RELATIVE "${SITE_DIR}" "${SITE_DIR}/assets/*")
foreach(_f IN LISTS _old)
  string(REGEX REPLACE "\\.(br|gz)$" "" _base "${_f}")
  if(NOT _base IN_LIST _lazy)
    file(REMOVE "${SITE_DIR}/${_f}")
  endif()
endforeach()

# The page, with the game's script and the twins' lists filled in. It shows
# the splash at its first paint, in its smallest form.
set(_splash "assets/ui/spr_splash.png")
if("assets/ui/spr_splash.webp" IN_LIST _lazy)
  set(_splash "assets/ui/spr_splash.webp")
endif()
# A denser screen takes the 2x splash (srcset), as the game's first frame does.
string(REGEX REPLACE "\\.([a-z]+)$" "@2x.\\1" _splash2 "${_splash}")
if(NOT _splash2 IN_LIST _lazy)
  set(_splash2 "${_splash}")
endif()
file(READ "${WEB_DIR}/index.html" _html)
# The style sheet goes into the page itself: one request fewer before the first paint.
file(READ "${WEB_DIR}/style.css" _css)
string(REPLACE "<link rel=\"stylesheet\" href=\"style.css\">" "<style>\n${_css}</style>" _html "${_html}")
string(REPLACE "@SL_WEB_GAME_JS@" "${GAME}.js" _html "${_html}")
# The game's files are fetched from the start (preload links), not once the shell has run.
string(REPLACE "@SL_WEB_GAME_BASE@" "${GAME}" _html "${_html}")
if(NOT EXISTS "${SITE_DIR}/${GAME}.data")
  string(REGEX REPLACE "<link rel=\"preload\" href=\"[^\"]*\\.data\"[^>]*>\n" "" _html "${_html}")
endif()
string(REPLACE "@SL_WEB_SPLASH@" "${_splash}" _html "${_html}")
string(REPLACE "@SL_WEB_SPLASH_2X@" "${_splash2}" _html "${_html}")
string(REPLACE "@SL_WEB_WEBP@" "${_webp_page}" _html "${_html}")
string(REPLACE "@SL_WEB_FONTS@" "${_fonts}" _html "${_html}")
file(WRITE "${SITE_DIR}/index.html.new" "${_html}")
file(COPY_FILE "${SITE_DIR}/index.html.new" "${SITE_DIR}/index.html" ONLY_IF_DIFFERENT)
file(REMOVE "${SITE_DIR}/index.html.new")

# What the service worker fetches at install: the page and everything it needs to start,
# the splash it shows at once included (a denser screen's 2x splash is handed over by the page).
set(_core ./ index.html save-lock.js shell.js manifest.webmanifest "${GAME}.js" "${GAME}.wasm")
if(_splash IN_LIST _lazy)
  list(APPEND _core "${_splash}")
  list(REMOVE_ITEM _lazy "${_splash}")
endif()
if(EXISTS "${SITE_DIR}/${GAME}.data")
  list(APPEND _core "${GAME}.data")
endif()
# Of the icons, the ones the page itself names (the manifest's larger ones are fetched by the
# browser when it wants them, and kept as they pass).
file(STRINGS "${WEB_DIR}/index.html" _icon_links REGEX "href=\"icons/")
foreach(_f IN LISTS _icons)
  string(FIND "${_icon_links}" "icons/${_f}" _at)
  if(_at GREATER_EQUAL 0)
    list(APPEND _core "icons/${_f}")
  endif()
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
file(WRITE "${SITE_DIR}/sw.js.new" "${_sw}")
file(COPY_FILE "${SITE_DIR}/sw.js.new" "${SITE_DIR}/sw.js" ONLY_IF_DIFFERENT)
file(REMOVE "${SITE_DIR}/sw.js.new")

# The link's map of the wasm's function names is no part of the site: it goes to SYMBOLS.
set(_symbols "")
if(EXISTS "${SITE_DIR}/${GAME}.js.symbols")
  if(SYMBOLS)
    file(RENAME "${SITE_DIR}/${GAME}.js.symbols" "${SYMBOLS}")
    set(_symbols "${SYMBOLS}")
  else()
    file(REMOVE "${SITE_DIR}/${GAME}.js.symbols")
  endif()
endif()

# Precompressed twins for hosts that serve them (scripts/serve-web.sh does), and what each
# part of the site weighs, the wasm's code by library too (also written to SIZE_REPORT when
# given).
if(PYTHON)
  execute_process(COMMAND "${PYTHON}" "${WEB_DIR}/pack-site.py" compress "${SITE_DIR}")
  execute_process(COMMAND "${PYTHON}" "${WEB_DIR}/pack-site.py" report "${SITE_DIR}" ${_symbols}
    OUTPUT_VARIABLE _report RESULT_VARIABLE _rc)
  if(_rc EQUAL 0)
    if(SIZE_REPORT)
      file(WRITE "${SIZE_REPORT}" "${_report}")
    endif()
    message(STATUS "web site sizes:\n${_report}")
  endif()
endif()

list(LENGTH _lazy _n)
message(STATUS "web site ${SITE_DIR}: version ${_version}, ${_n} on-demand files")
