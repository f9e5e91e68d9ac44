# The test build on machines that cannot run 32-bit Wine.
set(VASK_MINGW_CPU x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)
