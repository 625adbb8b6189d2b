# docs/performance.md's rows kept equal to the rows the benches print, and
# the table writer and that check on small fixtures.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME perf.page_rows
         COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/check_perf_rows.py ${CMAKE_SOURCE_DIR})
add_test(NAME perf.table
         COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/perf_table_test.py ${CMAKE_SOURCE_DIR})
