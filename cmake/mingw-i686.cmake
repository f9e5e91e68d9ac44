# The product: a 32-bit Windows program.
set(VASK_MINGW_CPU i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)
