# The browser build (emcmake cmake ... -DQUENDREL_WEB_DEPS=PREFIX): the same
# targets the desktop finds with find_package/pkg-config, made from the static
# WebAssembly SDL2 and Bullet that scripts/build-web.sh builds into PREFIX, the
# header-only libraries from the machine's Debian packages, and emscripten's
# own OpenAL (WebAudio) and GLES 3 (WebGL2).
if(NOT QUENDREL_WEB_DEPS OR NOT EXISTS "${QUENDREL_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "The web build needs SDL2 and Bullet built for WebAssembly in QUENDREL_WEB_DEPS "
                      "(now '${QUENDREL_WEB_DEPS}'): run scripts/build-web.sh, which builds them.")
endif()

# Header-only libraries: only their own folders, never all of /usr/include,
# whose C library headers would shadow emscripten's.
set(_web_headers "${CMAKE_BINARY_DIR}/web-headers")
file(MAKE_DIRECTORY "${_web_headers}")
foreach(dir nlohmann glm CLI)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "/usr/include/${dir} is missing: install the Debian package that holds it "
                        "(nlohmann-json3-dev, libglm-dev, libcli11-dev).")
  endif()
  if(NOT EXISTS "${_web_headers}/${dir}")
    file(CREATE_LINK "/usr/include/${dir}" "${_web_headers}/${dir}" SYMBOLIC)
  endif()
endforeach()

function(_quendrel_web_target name)
  cmake_parse_arguments(T "" "" "INCLUDES;LIBS;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  if(T_INCLUDES)
    set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${T_INCLUDES}")
  endif()
  if(T_LIBS)
    set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${T_LIBS}")
  endif()
  if(T_OPTIONS)
    set_target_properties(${name} PROPERTIES INTERFACE_LINK_OPTIONS "${T_OPTIONS}")
  endif()
endfunction()

_quendrel_web_target(nlohmann_json::nlohmann_json INCLUDES "${_web_headers}")
_quendrel_web_target(glm::glm INCLUDES "${_web_headers}")
_quendrel_web_target(CLI11::CLI11 INCLUDES "${_web_headers}")
_quendrel_web_target(PkgConfig::STB INCLUDES /usr/include/stb)
# No threads in the browser: the workers run between frames instead.
_quendrel_web_target(Threads::Threads)
_quendrel_web_target(SDL2::SDL2
  INCLUDES "${QUENDREL_WEB_DEPS}/include;${QUENDREL_WEB_DEPS}/include/SDL2"
  LIBS "${QUENDREL_WEB_DEPS}/lib/libSDL2.a")
_quendrel_web_target(PkgConfig::BULLET
  INCLUDES "${QUENDREL_WEB_DEPS}/include/bullet"
  LIBS "${QUENDREL_WEB_DEPS}/lib/libBulletDynamics.a;${QUENDREL_WEB_DEPS}/lib/libBulletCollision.a;${QUENDREL_WEB_DEPS}/lib/libLinearMath.a")
_quendrel_web_target(PkgConfig::OPENAL OPTIONS "-lopenal")
_quendrel_web_target(PkgConfig::GLES OPTIONS "-sMAX_WEBGL_VERSION=2;-sMIN_WEBGL_VERSION=2;-sFULL_ES3")

# The levels are packaged at /assets (the browser host sets that as the asset
# root); the font at the path the renderer looks in first.
set(QUENDREL_WEB_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")

# The font as the page ships it: only the characters the game draws (web/subset-font.mjs).
find_program(QUENDREL_NODE NAMES node nodejs REQUIRED)
set(QUENDREL_WEB_FONT_SUBSET "${CMAKE_BINARY_DIR}/web-font/DejaVuSans.ttf")
add_custom_command(OUTPUT "${QUENDREL_WEB_FONT_SUBSET}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/web-font"
  COMMAND "${QUENDREL_NODE}" "${CMAKE_SOURCE_DIR}/web/subset-font.mjs" "${QUENDREL_WEB_FONT}" "${QUENDREL_WEB_FONT_SUBSET}"
  DEPENDS "${CMAKE_SOURCE_DIR}/web/subset-font.mjs" "${QUENDREL_WEB_FONT}"
  COMMENT "Keeping the drawn characters of the font for the web build")
add_custom_target(web_font DEPENDS "${QUENDREL_WEB_FONT_SUBSET}")

# Links the page's program: quendrel.js + quendrel.wasm + quendrel.data.
function(quendrel_web_program target)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  if(NOT EXISTS "${QUENDREL_WEB_FONT}")
    message(FATAL_ERROR "${QUENDREL_WEB_FONT} is missing: install fonts-dejavu-core.")
  endif()
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=64MB
    -sENVIRONMENT=web
    -sEXIT_RUNTIME=0
    -sMODULARIZE=0
    -lidbfs.js
    "-sEXPORTED_RUNTIME_METHODS=ccall,cwrap,FS"
    "-sEXPORTED_FUNCTIONS=_main,_quendrel_status,_quendrel_back,_quendrel_busy_ms,_quendrel_pause_level"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${QUENDREL_WEB_FONT_SUBSET}@${QUENDREL_WEB_FONT}")
  add_dependencies(${target} web_font)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/assets/levels" "${QUENDREL_WEB_FONT_SUBSET}")
endfunction()

# Release code, and C++ exceptions as on the desktop (CLI11 and the timed
# routines catch them); emscripten's default would abort on the first throw.
add_compile_options(-fexceptions)
# Its libc++ has coroutines only as <experimental/coroutine> (engine/core/Coroutine.hpp), which clang 14 calls deprecated.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)
