# One bounded fuzz run: cmake -DFUZZER=<target> -DSEEDS=<seed dir>
# -DWORK=<scratch dir> -DRUNS=<n> -P run_fuzz.cmake. Each run starts afresh
# from the seeds alone with a fixed seed, so it is the same run on every
# machine; the inputs it finds and a failing input land in WORK, never
# among the seeds.
foreach(var FUZZER SEEDS WORK RUNS)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "run_fuzz.cmake needs -D${var}=...")
  endif()
endforeach()
if(NOT IS_DIRECTORY ${SEEDS})
  message(FATAL_ERROR "no seed corpus at ${SEEDS}")
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/corpus)
execute_process(COMMAND ${FUZZER} -runs=${RUNS} -seed=1 -print_final_stats=1
                        -artifact_prefix=${WORK}/ ${WORK}/corpus ${SEEDS}
                OUTPUT_VARIABLE log ERROR_VARIABLE log RESULT_VARIABLE result)
file(WRITE ${WORK}/log ${log})
# The fuzzer's progress lines (one per new input) are left in the log file.
string(REGEX REPLACE "#[0-9]+\t(NEW|REDUCE|pulse)[^\n]*\n" "" report "${log}")
message("${report}")
if(NOT result EQUAL 0)
  file(GLOB found ${WORK}/crash-* ${WORK}/leak-* ${WORK}/timeout-* ${WORK}/oom-*)
  message(FATAL_ERROR "${FUZZER} failed (${result}) on ${found}; the whole log: ${WORK}/log")
endif()
