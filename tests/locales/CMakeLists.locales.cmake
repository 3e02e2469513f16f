# Czech and Slovak players use a decimal comma. The tests of everything that formats, reads or
# stores numbers and text run under the C locale and again under cs_CZ and sk_SK, compiled into
# the build folder so that no installed locale is needed. ps_AF has a decimal separator of two
# bytes, for the start-up test of unusual regional settings.
set(VLAK_LOCPATH ${CMAKE_BINARY_DIR}/locales)
set(VLAK_TEST_LOCALES cs_CZ.UTF-8 sk_SK.UTF-8 ps_AF.UTF-8)
set(outputs)
foreach(name IN LISTS VLAK_TEST_LOCALES)
  add_custom_command(OUTPUT ${VLAK_LOCPATH}/${name}/LC_NUMERIC
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/make-locale ${name} ${VLAK_LOCPATH}
    COMMENT "Compiling the ${name} locale for the tests")
  list(APPEND outputs ${VLAK_LOCPATH}/${name}/LC_NUMERIC)
endforeach()
add_custom_target(testlocales ALL DEPENDS ${outputs})

# VLAK_TEST_LOCALE names the locale a test program runs under (tests/locales/testlocale.h); the
# tests check that it really took effect, so a locale that failed to load cannot pass unnoticed.
set(formatting "formatnum.*:printnum.*:printstr.*:texttonumber.*:inputnum.*:valstr.*:values.*")
set(formatting "${formatting}:settings.*:inifile.*:catalog.*:regionalsettings.*:processlocale.*")
set(formatting "${formatting}:loadechotable.*:loadbrailletable.*:dotstotext.*:shipped*")
set(formatting "${formatting}:usermessage.*")
foreach(target unit_tests widget_tests)
  target_compile_definitions(${target} PRIVATE VLAK_LOCPATH="${VLAK_LOCPATH}")
  add_dependencies(${target} testlocales)
endforeach()
foreach(name C cs_CZ.UTF-8 sk_SK.UTF-8)
  gtest_discover_tests(unit_tests TEST_PREFIX "locale.${name}.unit." TEST_FILTER "${formatting}"
    DISCOVERY_MODE PRE_TEST PROPERTIES ENVIRONMENT "VLAK_TEST_LOCALE=${name}")
  gtest_discover_tests(widget_tests TEST_PREFIX "locale.${name}.widgets."
    TEST_FILTER "inputdialog.*:soundsdialog.*:voicedialog.*"
    DISCOVERY_MODE PRE_TEST PROPERTIES ENVIRONMENT "VLAK_TEST_LOCALE=${name}")
endforeach()

# The whole game once under Slovak settings; the start under settings nobody expects.
set_tests_properties(e2e.game PROPERTIES ENVIRONMENT
  "LC_ALL=sk_SK.UTF-8;LANG=sk_SK.UTF-8;LOCPATH=${VLAK_LOCPATH};VLAK_TEST_LOCALE=sk_SK.UTF-8")
add_test(NAME e2e.locales COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/../e2e/test_locales.py
  ${VLAK_RUNDIR})
set_tests_properties(e2e.locales PROPERTIES TIMEOUT 180 SKIP_RETURN_CODE 77
  ENVIRONMENT "LOCPATH=${VLAK_LOCPATH}")
