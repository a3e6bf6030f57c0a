# Corvane::Runtime::Csv, the delimited-text reader.
pallix_library(corvane_csv SOURCES ${CMAKE_CURRENT_LIST_DIR}/csv.cpp)
pallix_test(corvane_csv_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/csv_test.cpp DEPS corvane_csv)
