# The automation tests over a private session bus (dbus-run-session) that
# starts the program of this build tree; the Python client needs python3-dbus.
if(NOT TARGET kerv)
  return()
endif()
find_program(KERV_DBUS_RUN_SESSION dbus-run-session)
find_program(KERV_DBUS_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(KERV_DBUS_PYTHON python3)
if(NOT KERV_DBUS_RUN_SESSION OR NOT KERV_DBUS_PYTHON)
  message(STATUS "dbus-run-session or python3 missing: no automation tests over D-Bus")
  return()
endif()
set(KERV_TEST_SERVICE_DIR ${CMAKE_CURRENT_BINARY_DIR}/automation-services)
file(GENERATE OUTPUT ${KERV_TEST_SERVICE_DIR}/org.pelix.Kerv.service
     CONTENT "[D-BUS Service]\nName=org.pelix.Kerv\nExec=$<TARGET_FILE:kerv> --automation\n")
configure_file(${CMAKE_CURRENT_LIST_DIR}/session-bus.conf.in ${CMAKE_CURRENT_BINARY_DIR}/automation-bus.conf @ONLY)
set(bus ${KERV_DBUS_RUN_SESSION} --config-file=${CMAKE_CURRENT_BINARY_DIR}/automation-bus.conf --)
set(model ${PROJECT_SOURCE_DIR}/examples/models/ProppedWall.kvd)
add_test(NAME Automation.OverDBus
         COMMAND ${bus} ${KERV_DBUS_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/automation_over_dbus.py ${model})
add_test(NAME Automation.ReadmeExample
         COMMAND ${bus} ${KERV_DBUS_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/run_readme_example.py
                 ${PROJECT_SOURCE_DIR}/README.md ${model})
set_tests_properties(Automation.OverDBus Automation.ReadmeExample PROPERTIES
  LABELS automation TIMEOUT 120 ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
set_tests_properties(Automation.ReadmeExample PROPERTIES PASS_REGULAR_EXPRESSION "Maximum bending moment \\(first factor set, factored\\): -?[0-9]")

# Every call keeps the model whole: integral-bridge results, stage edits, exports, the data check.
add_test(NAME Automation.ModelWhole
         COMMAND ${bus} ${KERV_DBUS_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/automation_model_whole.py ${PROJECT_SOURCE_DIR})
set_tests_properties(Automation.ModelWhole PROPERTIES LABELS automation TIMEOUT 300 ENVIRONMENT "QT_QPA_PLATFORM=offscreen")

# Every call that changes the model acts on it without its results; counts and ranges agree with the getters.
add_test(NAME Automation.EditStep
         COMMAND ${bus} ${KERV_DBUS_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/automation_edit_step.py ${PROJECT_SOURCE_DIR})
set_tests_properties(Automation.EditStep PROPERTIES LABELS automation TIMEOUT 600 ENVIRONMENT "QT_QPA_PLATFORM=offscreen")

# Names are kept as given through a save and reopen, or refused saying why.
add_test(NAME Automation.Names
         COMMAND ${bus} ${KERV_DBUS_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/automation_names.py ${PROJECT_SOURCE_DIR})
set_tests_properties(Automation.Names PROPERTIES LABELS automation TIMEOUT 300 ENVIRONMENT "QT_QPA_PLATFORM=offscreen")

# Several clients, the program started by the bus without a display.
add_test(NAME Automation.Clients
         COMMAND ${bus} ${KERV_DBUS_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/automation_clients.py ${model})
# A sanitizer build runs several times slower: the timing checks allow for it.
if(KERV_SANITIZE)
  set(time_scale 5)
else()
  set(time_scale 1)
endif()
# One of the longest tests: started first (tests/TestCosts.cmake says why).
set_tests_properties(Automation.Clients PROPERTIES LABELS automation TIMEOUT 600 COST 62
  ENVIRONMENT_MODIFICATION
  "QT_QPA_PLATFORM=unset:;DISPLAY=unset:;WAYLAND_DISPLAY=unset:;KERV_TIME_SCALE=set:${time_scale}")

# The service file of an install to a temporary prefix starts the installed program.
add_test(NAME Automation.InstalledServiceFile
         COMMAND ${KERV_DBUS_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/automation_install.py ${CMAKE_COMMAND}
                 ${PROJECT_BINARY_DIR} ${KERV_DBUS_RUN_SESSION} ${CMAKE_CURRENT_LIST_DIR}/session-bus.conf.in)
set_tests_properties(Automation.InstalledServiceFile PROPERTIES LABELS automation TIMEOUT 300
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen")

# The options that need no window work without a display.
foreach(option help version)
  add_test(NAME Automation.${option}WithoutDisplay
           COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM
                   $<TARGET_FILE:kerv> --${option})
endforeach()
set_tests_properties(Automation.helpWithoutDisplay PROPERTIES LABELS automation PASS_REGULAR_EXPRESSION "--automation")
set_tests_properties(Automation.versionWithoutDisplay PROPERTIES LABELS automation PASS_REGULAR_EXPRESSION "Kerv 20")
kerv_own_user_folders(Automation.OverDBus Automation.ReadmeExample Automation.ModelWhole Automation.EditStep Automation.Names Automation.Clients Automation.InstalledServiceFile
                      Automation.helpWithoutDisplay Automation.versionWithoutDisplay)
