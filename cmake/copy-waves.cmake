# Copies the wave files of a native build (FROM) beside the Windows module (TO).
file(GLOB waves ${FROM}/*.wav)
if(NOT waves)
  message(FATAL_ERROR "no wave files in ${FROM}: build the native folder first")
endif()
file(MAKE_DIRECTORY ${TO})
file(COPY ${waves} DESTINATION ${TO})
