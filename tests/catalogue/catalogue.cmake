# The gauge catalogue (panelhost doc) as a browser shows it: valid pages, links
# that resolve, image maps that match `panelhost tree`, and headless Chromium
# finding every image loaded; its screenshots are kept in build/out/catalogue-check/.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME catalogue.pages
         COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/check_catalogue.py
                 $<TARGET_FILE:panelhost> ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/out/catalogue-check)
set_tests_properties(catalogue.pages PROPERTIES TIMEOUT 300)
