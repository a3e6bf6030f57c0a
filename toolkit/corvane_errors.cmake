# The server's result codes and the failure classes made from them.
pallix_library(corvane_errors
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/error_code.cpp
    ${CMAKE_CURRENT_LIST_DIR}/corvane_exception.cpp)

pallix_test(corvane_errors_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/error_code_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/corvane_exception_test.cpp
  DEPS corvane_errors)
