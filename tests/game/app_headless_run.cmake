# Runs the real program headless with a script and checks what it leaves behind; then feeds it
# a bad script. Called by ctest with PROGRAM, SCRIPT and WORK set.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

execute_process(
  COMMAND ${PROGRAM} --headless --script ${SCRIPT} --squeeze 1,0.9 --data-dir ${WORK}/data
          --log ${WORK}/log.txt --screenshot 4:${WORK}/loading.png
  RESULT_VARIABLE code ERROR_VARIABLE err TIMEOUT 120)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the headless run ended with ${code}: ${err}")
endif()

file(READ ${WORK}/log.txt log)
foreach(line "zarvel and" "host: getScaleLevel" "not zero call= 0.900000" "zarvel_VIEW_SCALE= 0.900000"
             "You pressed back button" "host: extiDialog")
  string(FIND "${log}" "${line}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the log has no line '${line}'")
  endif()
endforeach()
if(NOT EXISTS ${WORK}/data/settings.txt)
  message(FATAL_ERROR "no settings file in the data folder")
endif()
file(READ ${WORK}/loading.png signature LIMIT 4 HEX)
if(NOT signature STREQUAL "89504e47")
  message(FATAL_ERROR "the screenshot is not a PNG (${signature})")
endif()

file(WRITE ${WORK}/bad.script "1 tap 10 10\n2 jump 3 4\n")
execute_process(COMMAND ${PROGRAM} --headless --script ${WORK}/bad.script --log ${WORK}/bad-log.txt
                RESULT_VARIABLE code ERROR_VARIABLE err TIMEOUT 60)
if(NOT code EQUAL 2)
  message(FATAL_ERROR "a bad script ended with ${code}, not 2")
endif()
string(FIND "${err}" "script:2: unknown event 'jump'" at)
if(at EQUAL -1)
  message(FATAL_ERROR "a bad script said: ${err}")
endif()
if(EXISTS ${WORK}/bad-log.txt)
  message(FATAL_ERROR "a bad script must stop the run before it starts")
endif()
