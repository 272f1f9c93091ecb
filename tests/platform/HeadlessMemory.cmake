# A headless run keeps its memory flat: the peak of 3,000 frames of the demo stays within a few MB of the
# peak of 300 frames (a queue of unfinished frames, say, would grow with every one).
# Run as: cmake -DGRONDEL=path/to/grondel -P HeadlessMemory.cmake
if(NOT GRONDEL)
  message(FATAL_ERROR "GRONDEL (the program) is not set")
endif()
# Room for noise: the allocator and the driver settle over the first frames, and the machine is shared.
set(TOLERANCE_KB 32768)

string(RANDOM LENGTH 8 tag)
set(data_dir "${CMAKE_CURRENT_BINARY_DIR}/headless-memory-${tag}")
file(MAKE_DIRECTORY "${data_dir}")

function(peak_of frames out)
  execute_process(
    COMMAND "${GRONDEL}" --headless --scene Demo --seed 3 --frames ${frames} --data-dir "${data_dir}"
            --print-peak-memory
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    file(REMOVE_RECURSE "${data_dir}")
    message(FATAL_ERROR "the run of ${frames} frames failed (${result}):\n${output}\n${errors}")
  endif()
  string(REGEX MATCH "peak memory: ([0-9]+) KB" found "${output}")
  if(NOT found)
    file(REMOVE_RECURSE "${data_dir}")
    message(FATAL_ERROR "the run of ${frames} frames printed no peak memory:\n${output}")
  endif()
  set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

peak_of(300 short)
peak_of(3000 long)
file(REMOVE_RECURSE "${data_dir}")
math(EXPR growth "${long} - ${short}")
message(STATUS "peak memory: ${short} KB after 300 frames, ${long} KB after 3000 (${growth} KB more)")
if(growth GREATER TOLERANCE_KB)
  message(FATAL_ERROR "memory grows with the frames: ${short} KB after 300, ${long} KB after 3000")
endif()
