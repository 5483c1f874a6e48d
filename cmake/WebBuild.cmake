# The web build (emscripten, WebGL 2): the libraries, include folders and link settings that replace the
# desktop's packages. Included by the top-level CMakeLists.txt when the toolchain is emscripten's.
#
# emscripten searches only its own sysroot, so the header-only libraries of Debian's packages (nlohmann/json,
# fmt, GLM, Tweeny, stb) reach it through an include folder of ours holding links to their folders; no
# downloadable port is used. cmake/web/compat fills the gaps of emscripten's C++ library (C++20 coroutines,
# floating-point charconv, bit_cast, make_unique_for_overwrite) and names OpenAL's loopback extension.

set(PELLIMOR_WEB_INCLUDE "${CMAKE_BINARY_DIR}/web-include")
file(MAKE_DIRECTORY "${PELLIMOR_WEB_INCLUDE}")
foreach(_dir nlohmann glm fmt tweeny stb)
  if(NOT EXISTS "/usr/include/${_dir}")
    message(FATAL_ERROR "Web build: /usr/include/${_dir} is missing (run scripts/install-deps.sh)")
  endif()
  file(CREATE_LINK "/usr/include/${_dir}" "${PELLIMOR_WEB_INCLUDE}/${_dir}" SYMBOLIC)
endforeach()
unset(_dir)

# Our compatibility headers first (they forward to the library's own with #include_next), the linked
# libraries as system headers so their own warnings stay theirs.
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/cmake/web/compat" "${PELLIMOR_WEB_INCLUDE}")
# Exceptions as WebAssembly exceptions (the engine logs and recovers from a few, such as bad JSON); tail calls
# for the routines' symmetric transfer from one coroutine to the next.
add_compile_options(-fwasm-exceptions -mtail-call)
add_link_options(-fwasm-exceptions)

# emscripten's linker runs JavaScript tools that need Debian's node modules, whatever the caller's shell holds.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs:/usr/lib/nodejs)

# The packages' CMake targets, as header-only interface libraries.
foreach(_target nlohmann_json::nlohmann_json fmt::fmt glm::glm Threads::Threads)
  add_library(${_target} INTERFACE IMPORTED GLOBAL)
endforeach()
unset(_target)
set_target_properties(fmt::fmt PROPERTIES INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY=1)

# Where the packaged assets live in the page's file system (the .data file preloads them there).
set(PELLIMOR_WEB_ASSETS_DIR "/assets")
set(PELLIMOR_WEB_GENERATED_ASSETS_DIR "/assets-gen")

# The text faces of the page: each generated face cut down to the characters the game shows
# (tools/font_subset.py; the full faces stay out of the bundle). Re-cut when a text table, a level record or a
# source file changes; a shown character a face lacks fails the build.
function(pellimor_web_fonts out_dir out_files)
  file(GLOB _faces "${PELLIMOR_GENERATED_ASSETS_DIR}/Fonts/*.otf")
  file(GLOB_RECURSE _texts CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*.txt" "${CMAKE_SOURCE_DIR}/assets/*.json")
  foreach(_dir engine services game app)
    file(GLOB_RECURSE _sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${_dir}/*.cpp" "${CMAKE_SOURCE_DIR}/${_dir}/*.h")
    list(APPEND _texts ${_sources})
  endforeach()
  set(_script "${CMAKE_SOURCE_DIR}/tools/font_subset.py")
  set(_outputs "")
  foreach(_face ${_faces})
    get_filename_component(_name "${_face}" NAME)
    set(_subset "${out_dir}/Fonts/${_name}")
    add_custom_command(
      OUTPUT "${_subset}"
      COMMAND /usr/bin/python3 "${_script}" subset "${CMAKE_SOURCE_DIR}" "${_face}" "${_subset}"
      DEPENDS "${_script}" "${_face}" ${_texts}
      COMMENT "Web fonts: subsetting ${_name}"
      VERBATIM)
    list(APPEND _outputs "${_subset}")
  endforeach()
  set(${out_files} ${_outputs} PARENT_SCOPE)
endfunction()

# Makes `target` the page's program: build/web/dist/ gets index.html, <name>.js, <name>.wasm and <name>.data
# (the assets and the cut-down faces, preloaded before main runs).
function(pellimor_web_dist target)
  set(dist "${CMAKE_BINARY_DIR}/dist")
  file(MAKE_DIRECTORY "${dist}")
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${dist}" SUFFIX ".js")
  set(fonts "${CMAKE_BINARY_DIR}/web-fonts")
  pellimor_web_fonts("${fonts}" font_files)
  add_custom_target(${target}_web_fonts DEPENDS ${font_files})
  add_dependencies(${target} ${target}_web_fonts)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${font_files})
  target_link_options(${target} PRIVATE
    # The release link optimises the module and its JavaScript for size (binaryen's passes, minified glue): 0.1 MB
    # off at no cost to the frame. The code itself stays at the preset's -O2: compiled at -Oz or -Os by Debian's
    # emscripten 3.1.6, a `static constexpr std::string_view` class member reads back as zero bytes (a
    # material's colour name, so the paint comes out black; a file name in the data folder).
    $<$<CONFIG:Release>:-Oz>
    "SHELL:-s ENVIRONMENT=web"
    "SHELL:-s MIN_WEBGL_VERSION=2"
    "SHELL:-s MAX_WEBGL_VERSION=2"
    "SHELL:-s ALLOW_MEMORY_GROWTH=1"
    "SHELL:-s INITIAL_MEMORY=134217728"
    "SHELL:-s EXIT_RUNTIME=0"
    "SHELL:-s EXPORTED_RUNTIME_METHODS=['FS','addRunDependency','removeRunDependency']"
    "SHELL:-s EXPORTED_FUNCTIONS=['_main']"
    # Function names in a symbol map beside the build (not in the page's bundle: they were 40 % of the
    # module), for reading the browser's stack traces: wasm-function[N] is line N of the map.
    --emit-symbol-map
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
    "SHELL:--preload-file ${PELLIMOR_ASSETS_DIR}@${PELLIMOR_WEB_ASSETS_DIR}"
    "SHELL:--preload-file ${PELLIMOR_GENERATED_ASSETS_DIR}@${PELLIMOR_WEB_GENERATED_ASSETS_DIR}"
    "SHELL:--exclude-file ${PELLIMOR_GENERATED_ASSETS_DIR}/Fonts/*"
    "SHELL:--preload-file ${fonts}/Fonts@${PELLIMOR_WEB_GENERATED_ASSETS_DIR}/Fonts"
    "SHELL:--exclude-file *.md"
    -lopenal -lidbfs.js -lEGL)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/pre.js")
  # `web_dist` (what `make web` builds): the program, with its symbol map moved out of dist/ after each link.
  add_custom_target(web_dist ALL
    COMMAND /bin/sh -c "if [ -f '${dist}/${target}.js.symbols' ]; then mv -f '${dist}/${target}.js.symbols' '${CMAKE_BINARY_DIR}/'; fi"
    DEPENDS ${target}
    VERBATIM)
  # The page is copied at configure time; a change to it re-runs the configuration.
  configure_file("${CMAKE_SOURCE_DIR}/web/index.html" "${dist}/index.html" COPYONLY)
endfunction()
