# A headless run keeps its memory flat: from frame 300 to frame 3,000 of the demo the resident memory rises
# no more than a few MB above what it held at frame 300 (a queue of unfinished frames, say, would grow with
# every one). The start's own peak (art and sounds made on as many threads as the machine has) is left out.
# Run as: cmake -DGRONDEL=path/to/grondel -P HeadlessMemory.cmake
if(NOT GRONDEL)
  message(FATAL_ERROR "GRONDEL (the program) is not set")
endif()
# Room for noise: the allocator and the driver still settle, and the machine is shared.
set(TOLERANCE_KB 32768)

string(RANDOM LENGTH 8 tag)
set(data_dir "${CMAKE_CURRENT_BINARY_DIR}/headless-memory-${tag}")
file(MAKE_DIRECTORY "${data_dir}")

execute_process(
  COMMAND "${GRONDEL}" --headless --scene Demo --seed 3 --frames 3000 --data-dir "${data_dir}"
          --memory-from-frame 300
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
file(REMOVE_RECURSE "${data_dir}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the run failed (${result}):\n${output}\n${errors}")
endif()
string(REGEX MATCH "memory from frame 300: ([0-9]+) KB resident, ([0-9]+) KB at most" found "${output}")
if(NOT found)
  message(FATAL_ERROR "the run printed no memory figures:\n${output}")
endif()
set(warm ${CMAKE_MATCH_1})
set(most ${CMAKE_MATCH_2})
math(EXPR growth "${most} - ${warm}")
message(STATUS "memory: ${warm} KB at frame 300, at most ${most} KB up to frame 3000 (${growth} KB more)")
if(growth GREATER TOLERANCE_KB)
  message(FATAL_ERROR "memory grows with the frames: ${warm} KB at frame 300, ${most} KB later")
endif()
