# Compiles a file holding one include of a header with the include path of one of the
# engine's libraries or the game, and checks that it builds (EXPECT=builds) or that it fails because that
# header cannot be found (EXPECT=refused).
#   cmake -DCOMPILER=c++ -DINCLUDES="a|b" -DHEADER=engine/scene/Node.h -DEXPECT=builds -DWORK=dir -P layer_include.cmake
string(REPLACE "|" ";" includes "${INCLUDES}")
set(flags "")
foreach(dir ${includes})
  list(APPEND flags "-I${dir}")
endforeach()
file(MAKE_DIRECTORY "${WORK}")
set(probe "${WORK}/probe.cpp")
file(WRITE "${probe}" "#include \"${HEADER}\"\n")
execute_process(COMMAND "${COMPILER}" -std=c++20 -fsyntax-only ${flags} "${probe}"
                RESULT_VARIABLE result OUTPUT_VARIABLE said ERROR_VARIABLE said)
if(EXPECT STREQUAL "builds")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "including ${HEADER} does not build:\n${said}")
  endif()
elseif(result EQUAL 0)
  message(FATAL_ERROR "including ${HEADER} builds, but its folder lies outside what this library may see")
elseif(NOT said MATCHES "${HEADER}")
  message(FATAL_ERROR "including ${HEADER} fails, but not for want of the header:\n${said}")
endif()
