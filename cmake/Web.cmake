# The WebAssembly build (Emscripten): the engine library with the web backend,
# linked into torivela.js/.wasm, and the page copied beside them into a static
# folder. The debug overlay's font source is taken from a native build, whose
# generator cannot run here.
set(TORIVELA_HOST_BUILD "${CMAKE_SOURCE_DIR}/build/default" CACHE PATH
    "Native build folder whose generated debug font the web build reuses")
set(DEBUG_FONT_CPP ${TORIVELA_HOST_BUILD}/generated/DebugFontGlyphs.cpp)
if(NOT EXISTS ${DEBUG_FONT_CPP})
    message(FATAL_ERROR "${DEBUG_FONT_CPP} is missing: build the native preset first (scripts/web does)")
endif()
list(APPEND ENGINE_SOURCES ${DEBUG_FONT_CPP})
# The session recorder's writer thread and the crash handlers are native only:
# the page keeps the session itself (app/WebMain.cpp).
list(REMOVE_ITEM ENGINE_SOURCES ${CMAKE_SOURCE_DIR}/app/SessionRecorder.cpp
    ${CMAKE_SOURCE_DIR}/app/CrashReport.cpp ${CMAKE_SOURCE_DIR}/app/CrashSafety.cpp)

# WebAssembly SIMD: the blend spans' SSE2 code compiles through Emscripten's
# SSE2 headers into 128-bit wasm vectors (every browser the page supports runs them).
# The picture conversion's byte shuffles through the SSSE3 headers likewise.
# Bulk memory: memcpy and memset as single instructions instead of loops.
# Sign extension and saturating float-to-integer conversion: one instruction
# each instead of a shift pair and a range-checked sequence (every browser
# with WebAssembly SIMD has both).
add_compile_options(-msimd128 -msse2 -mssse3 -mbulk-memory -msign-ext -mnontrapping-fptoint)
add_link_options(-mbulk-memory -msign-ext -mnontrapping-fptoint)

# No threads: the music refills run from the main loop (see platform/web/WebAudio.h).
add_library(torivela_engine STATIC ${ENGINE_SOURCES})
target_include_directories(torivela_engine PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_options(torivela_engine PRIVATE ${TORIVELA_WARNINGS})
torivela_precompile_headers(torivela_engine)

file(GLOB WEB_BACKEND_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/web/*.cpp)
add_executable(torivela ${CMAKE_SOURCE_DIR}/app/WebMain.cpp ${WEB_BACKEND_SOURCES})
target_compile_options(torivela PRIVATE ${TORIVELA_WARNINGS})
target_link_libraries(torivela PRIVATE torivela_engine)
set(TORIVELA_WEB_OUT "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH "The static site folder")
set(WEB_OUT ${TORIVELA_WEB_OUT})
set_target_properties(torivela PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${WEB_OUT} SUFFIX ".js")
target_link_options(torivela PRIVATE
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=64MB
    -sINVOKE_RUN=0
    -sEXIT_RUNTIME=0
    -sENVIRONMENT=web
    -sMODULARIZE=0
    -sEXPORTED_RUNTIME_METHODS=callMain,FS,IDBFS,UTF8ToString,addRunDependency,removeRunDependency
    -sEXPORTED_FUNCTIONS=_main,_malloc,_free
    -lidbfs.js)

# The page and its scripts beside the program.
file(GLOB WEB_PAGE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*)
add_custom_target(web_page ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory ${WEB_OUT}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${WEB_PAGE_FILES} ${WEB_OUT}
    DEPENDS ${WEB_PAGE_FILES}
    COMMENT "Copying the page")

# The blend unit tests built for the web and run under Node: the vector spans
# (SSE2 through wasm SIMD) against the per-pixel reference, bit for bit. Not
# part of the site; `cmake --build --preset web --target web_blit_tests`
# builds and runs them (GoogleTest compiled from Debian's sources).
set(GTEST_SOURCE_DIR /usr/src/googletest/googletest)
if(EXISTS ${GTEST_SOURCE_DIR}/src/gtest-all.cc)
    file(GLOB WEB_BLIT_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/blit/*.cpp)
    add_executable(torivela_blit_tests EXCLUDE_FROM_ALL
        ${GTEST_SOURCE_DIR}/src/gtest-all.cc ${CMAKE_SOURCE_DIR}/tests/test_main.cpp
        ${WEB_BLIT_TEST_SOURCES})
    target_include_directories(torivela_blit_tests PRIVATE ${GTEST_SOURCE_DIR}/include
        ${GTEST_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
    target_compile_definitions(torivela_blit_tests PRIVATE GTEST_HAS_PTHREAD=0)
    target_link_libraries(torivela_blit_tests PRIVATE torivela_engine)
    target_link_options(torivela_blit_tests PRIVATE -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1
        -sEXIT_RUNTIME=1 -sWASM_ASYNC_COMPILATION=0) # Node's fetch takes no file paths
    add_custom_target(web_blit_tests
        COMMAND node $<TARGET_FILE:torivela_blit_tests> --gtest_brief=1
        DEPENDS torivela_blit_tests
        COMMENT "The blend tests in WebAssembly under Node")
endif()
