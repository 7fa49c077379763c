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

# No threads: the music refills run from the main loop (see platform/web/WebAudio.h).
add_library(torivela_engine STATIC ${ENGINE_SOURCES})
target_include_directories(torivela_engine PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_options(torivela_engine PRIVATE ${TORIVELA_WARNINGS})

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
