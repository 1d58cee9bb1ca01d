# The installed layout: `cmake --install` into a staging folder, then every file an
# installed copy needs, where it looks for it.
if(TESSALIO_BUILD_GUI)
  add_test(NAME installazione
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/installazione.sh ${CMAKE_BINARY_DIR} ${PROJECT_VERSION})
  set_tests_properties(installazione PROPERTIES TIMEOUT 120)
endif()
